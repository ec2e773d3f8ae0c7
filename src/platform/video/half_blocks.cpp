// The half-block painter.
#include "platform/video/half_blocks.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/video/terminal_painter.h"

namespace platform::video {
namespace {

// Turns a picture already scaled to a terminal box into escape sequences, two pixels to a cell.
// fit_half_blocks chooses the box, and paint compares each pair of pixels with what it last sent
// there and writes the cells that differ. A pointer put in by mark_pointer before paint is
// compared like other pixels, so the cell it leaves is redrawn from the next picture.
constexpr char kUpperHalf[] = "\xe2\x96\x80";  // U+2580 in UTF-8

void append_number(std::string& out, int v) {
    // Room for the sign and ten digits of a 32-bit int; to_chars adds no terminator, so the end
    // comes from r.ptr.
    char buf[12];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, r.ptr);
}

void append_color(std::string& out, const char* which, const Rgb8& c) {
    out += which;  // "38;2;" foreground, "48;2;" background
    append_number(out, c.r);
    out += ';';
    append_number(out, c.g);
    out += ';';
    append_number(out, c.b);
}

}  // namespace

CellBox fit_half_blocks(const TerminalSize& size) {
    const int columns = std::max(1, size.columns), rows = std::max(1, size.rows);
    // A cell's width and height in any common unit.
    double cell_w = 1, cell_h = 2;
    if (size.width_px > 0 && size.height_px > 0)
        cell_w = double(size.width_px) / columns, cell_h = double(size.height_px) / rows;
    // Width w cells and height h cells look 4:3 when w * cell_w = 4/3 * h * cell_h.
    CellBox box;
    box.columns = columns;
    // Full width is tried first. For 80x25 cells of unknown pixel size this gives 80 * 3 / 8 = 30
    // rows, too many, so 25 rows are kept and the columns become 25 * 8 / 3, rounded to 67, with
    // left = 6.
    box.rows = int(std::lround(columns * cell_w * 3 / (4 * cell_h)));
    if (box.rows > rows) {
        box.rows = rows;
        box.columns = int(std::lround(rows * cell_h * 4 / (3 * cell_w)));
    }
    // Rounding can reach 0 on a tiny terminal (1 column gives 0.375 rows), and the box must keep
    // at least one cell.
    box.columns = std::clamp(box.columns, 1, columns);
    box.rows = std::clamp(box.rows, 1, rows);
    box.left = (columns - box.columns) / 2;
    box.top = (rows - box.rows) / 2;
    return box;
}

std::string HalfBlockPainter::paint(const Image& picture, const CellBox& box) {
    std::string out;
    // drawn_ is indexed by the box's width, so a new box makes the old cells meaningless.
    const bool full = drawn_.empty() || !(box == box_);
    out += "\x1b[?25l";
    if (full) {
        out += "\x1b[0m\x1b[H\x1b[2J";
        box_ = box;
        drawn_.assign(size_t(box.columns) * size_t(box.rows), Cell{});
    }
    bool have_fg = false, have_bg = false;
    Rgb8 fg, bg;
    int at_row = -1, at_col = -1;
    for (int row = 0; row < box.rows; ++row) {
        // A picture smaller than the box repeats its last row and column; it needs at least one
        // pixel each way.
        const Rgb8* top = picture.row(std::min(2 * row, picture.height - 1));
        const Rgb8* bottom = picture.row(std::min(2 * row + 1, picture.height - 1));
        for (int col = 0; col < box.columns; ++col) {
            const Cell cell{top[std::min(col, picture.width - 1)], bottom[std::min(col, picture.width - 1)]};
            Cell& was = drawn_[size_t(row) * size_t(box.columns) + size_t(col)];
            // In a full paint the entries are only placeholders, and a cell that happened to equal
            // one must still be drawn.
            if (!full && was == cell) continue;
            was = cell;
            // Writing a cell moves the cursor one column right, so a run of changed neighbours
            // needs one move only.
            if (row != at_row || col != at_col) append_cursor_move(out, box.top + row, box.left + col);
            const bool solid = cell.top == cell.bottom;
            // A solid cell is a space, which shows only the background, so the foreground stays as
            // it was.
            const bool fg_change = !solid && !(have_fg && fg == cell.top);
            const bool bg_change = !(have_bg && bg == cell.bottom);
            if (fg_change || bg_change) {
                out += "\x1b[";
                if (fg_change) append_color(out, "38;2;", cell.top);
                if (fg_change && bg_change) out += ';';
                if (bg_change) append_color(out, "48;2;", cell.bottom);
                out += 'm';
                if (fg_change) have_fg = true, fg = cell.top;
                have_bg = true, bg = cell.bottom;
            }
            if (solid)
                out += ' ';
            else
                out += kUpperHalf;
            at_row = row;
            at_col = col + 1;
        }
    }
    if (have_fg || have_bg) out += "\x1b[0m";
    return out;
}

void mark_pointer(Image& picture, int x, int y) {
    // Rounds down to the even row that starts the cell: y = 5 marks rows 4 and 5.
    const int cell_top = y - (y & 1);
    for (int dy = 0; dy < 2; ++dy) {
        if (x < 0 || x >= picture.width || cell_top + dy < 0 || cell_top + dy >= picture.height) continue;
        Rgb8& p = picture.at(x, cell_top + dy);
        const int light = p.r * 3 + p.g * 6 + p.b;  // brightness, green counting most
        // The weights add up to 10, hence 128 * 10: pure green (1530) turns black, pure red (765)
        // white.
        p = light >= 128 * 10 ? Rgb8{0, 0, 0} : Rgb8{255, 255, 255};
    }
}

}  // namespace platform::video
