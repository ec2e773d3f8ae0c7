// The test terminal.
#include "terminal_cells.h"

#include <cstdlib>

namespace platform::video::test {
namespace {

// Replays terminal output into a grid of cells, so that a test can ask which colour each half of a
// cell shows. The feed loop takes one escape sequence, control byte or character at a time:
// sequences move the cursor, clear the grid or set the current colours, and characters are stored
// with those colours at the cursor. Cursor and colours carry over from one feed to the next.
std::vector<int> numbers(const std::string& params) {
    std::vector<int> out;
    size_t at = 0;
    while (at <= params.size()) {
        const size_t semi = params.find(';', at);
        // An empty field reads as 0, so "\x1b[m" gives {0} and resets the colours. For the last
        // field semi is npos, and substr cuts the huge count at the end of the string.
        out.push_back(std::atoi(params.substr(at, semi - at).c_str()));
        if (semi == std::string::npos) break;
        at = semi + 1;
    }
    return out;
}

}  // namespace

void TerminalCells::sgr(const std::string& params) {
    const std::vector<int> n = numbers(params);
    for (size_t i = 0; i < n.size(); ++i) {
        if (n[i] == 0) fg_.reset(), bg_.reset();
        else if (n[i] == 39) fg_.reset();
        else if (n[i] == 49) bg_.reset();
        else if ((n[i] == 38 || n[i] == 48) && i + 4 < n.size() && n[i + 1] == 2) {
            const Rgb8 c{uint8_t(n[i + 2]), uint8_t(n[i + 3]), uint8_t(n[i + 4])};
            (n[i] == 38 ? fg_ : bg_) = c;
            // Steps over the 2 and the three channels; otherwise a channel of 0 would be taken as
            // a reset.
            i += 4;
        }
    }
}

void TerminalCells::put(char32_t c) {
    // Characters beyond the right edge are dropped, not wrapped; the column keeps counting until a
    // cursor move or a line feed sets it.
    if (row_ < rows_ && col_ < columns_) cells_[size_t(row_ * columns_ + col_)] = {c, fg_, bg_};
    ++col_;
}

void TerminalCells::feed(const std::string& s, bool lines) {
    for (size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        if (b == 0x1B && i + 1 < s.size() && s[i + 1] == '[') {
            size_t end = i + 2;
            while (end < s.size() && !(s[end] >= 0x40 && s[end] <= 0x7E)) ++end;
            const std::string params = s.substr(i + 2, end - i - 2);
            const char final_byte = end < s.size() ? s[end] : 0;
            if (final_byte == 'm') sgr(params);
            if (final_byte == 'H') {
                const std::vector<int> n = numbers(params);
                // Positions count from 1 in the sequence and from 0 here; a missing or zero number
                // means 1, so a bare "\x1b[H" goes to the top left cell.
                row_ = (n.size() > 0 && n[0] > 0 ? n[0] : 1) - 1;
                col_ = (n.size() > 1 && n[1] > 0 ? n[1] : 1) - 1;
            }
            // Only the cells are cleared; the cursor and the current colours stay.
            if (final_byte == 'J' && params == "2") cells_.assign(cells_.size(), Cell{});
            i = end + 1;
            continue;
        }
        if (b == '\n' && lines) {
            ++row_, col_ = 0;
            ++i;
            continue;
        }
        if (b < 0x20) {
            ++i;
            continue;
        }
        // UTF-8.
        char32_t c = b;
        // The lead byte tells how many bytes follow. For E2 96 80, two follow and the mask 0Fh
        // keeps 2; then 2 << 6 | 16h = 96h, and 96h << 6 | 0 = 2580h, the upper half block.
        int more = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
        if (more) c = b & (0x3F >> more);
        ++i;
        for (; more > 0 && i < s.size(); --more, ++i) c = (c << 6) | (s[i] & 0x3F);
        put(c);
    }
}

std::optional<Rgb8> TerminalCells::top(int column, int row) const {
    const Cell& c = at(column, row);
    // The block's ink is the upper pixel. A colour left at the terminal's default also comes back
    // as nullopt.
    if (c.ch == U'\u2580') return c.fg;
    if (c.ch == U' ') return c.bg;
    return std::nullopt;
}

std::optional<Rgb8> TerminalCells::bottom(int column, int row) const {
    const Cell& c = at(column, row);
    if (c.ch == U'\u2580' || c.ch == U' ') return c.bg;
    return std::nullopt;
}

}  // namespace platform::video::test
