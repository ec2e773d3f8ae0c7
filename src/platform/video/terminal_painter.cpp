// The ANSI terminal painter.
#include "platform/video/terminal_painter.h"

#include <cstdio>

#include "platform/video/cp437.h"

namespace platform::video {
namespace {

// The PC's colour order (blue is 1, red 4) against the terminal's (red 1, blue 4).
constexpr int kAnsiColor[8] = {0, 4, 2, 6, 1, 5, 3, 7};

}  // namespace

// Terminal coordinates count from 1, so row 0, column 0 becomes ESC [1;1H. snprintf fills buf
// before append runs and its result is the length to copy.
void append_cursor_move(std::string& out, int row, int col) {
    char buf[32];
    out.append(buf, size_t(std::snprintf(buf, sizeof buf, "\x1b[%d;%dH", row + 1, col + 1)));
}

// The leading 0 clears whatever the previous attribute set, so the result never depends on what
// was painted before. In mono, 70h gives "0;7" and 09h gives "0;1;4".
std::string sgr_for_attribute(uint8_t a, bool mono, bool blink) {
    if (mono) {
        const uint8_t f = a & 7, b = (a >> 4) & 7;
        std::string s = "0";
        if (b == 7 && f == 0) return "0;7";
        if (f == 0) return "0;8";
        if (a & 0x08) s += ";1";
        if (f == 1) s += ";4";
        return s;
    }
    // With blink on, bit 7 is dropped from the background rather than sent. 1Eh gives "0;93;44";
    // 9Eh gives the same with blink on, but "0;93;104" with it off.
    const int fg = a & 0x0F, bg = (a >> 4) & (blink ? 0x07 : 0x0F);
    std::string s = "0;";
    s += std::to_string((fg & 8 ? 90 : 30) + kAnsiColor[fg & 7]);
    s += ";";
    s += std::to_string((bg & 8 ? 100 : 40) + kAnsiColor[bg & 7]);
    return s;
}

std::string paint(const TextScreen* before, const TextScreen& now) {
    std::string out;
    // Another grid size would make the cell comparison below index the wrong cells, and another
    // mono or blink setting changes what equal attributes look like. Once full is false, before is
    // known not to be null.
    const bool full = !before || before->columns != now.columns || before->rows != now.rows ||
                      before->mono != now.mono || before->blink != now.blink;
    out += "\x1b[?25l";  // no cursor while drawing
    if (full) out += "\x1b[0m\x1b[H\x1b[2J";
    // Position and attribute the terminal has now; -1 means unknown. Neighbouring changed cells
    // thus share one move and one colour sequence.
    int at_row = -1, at_col = -1, attr = -1;
    for (int row = 0; row < now.rows; ++row)
        for (int col = 0; col < now.columns; ++col) {
            const uint16_t cell = now.cell(col, row);
            if (!full && before->cell(col, row) == cell) continue;
            if (row != at_row || col != at_col) append_cursor_move(out, row, col);
            const uint8_t a = uint8_t(cell >> 8);
            if (a != attr) {
                out += "\x1b[" + sgr_for_attribute(a, now.mono, now.blink) + "m";
                attr = a;
            }
            append_utf8(out, cp437_to_unicode(uint8_t(cell)));
            at_row = row;
            at_col = col + 1;
        }
    if (attr != -1) out += "\x1b[0m";
    // Writing a cell or clearing the screen leaves the terminal's cursor elsewhere, so it must be
    // put back even when the screen's own cursor has not moved.
    const bool moved = at_row != -1 || full || before->cursor_row != now.cursor_row ||
                       before->cursor_column != now.cursor_column;
    if (moved) append_cursor_move(out, now.cursor_row, now.cursor_column);
    if (now.cursor_visible) out += "\x1b[?25h";
    return out;
}

}  // namespace platform::video
