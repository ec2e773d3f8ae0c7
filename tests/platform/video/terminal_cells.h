// What a terminal shows after receiving the front end's output, as far as
// the half-block pictures use it: cursor moves (CSI row;col H), clearing
// (CSI 2J), SGR 0, 39, 49, 38;2;r;g;b and 48;2;r;g;b, and UTF-8 characters.
// tmux's captured panes read the same way with one line a row.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/video/palette.h"

namespace platform::video::test {

struct Cell {
    char32_t ch = U' ';
    std::optional<Rgb8> fg, bg;  // none: the terminal's default
};

class TerminalCells {
public:
    TerminalCells(int columns, int rows) : columns_(columns), rows_(rows), cells_(size_t(columns * rows)) {}

    // Output to the terminal; with `lines`, a line feed starts the next row
    // (a captured pane), else only cursor moves do.
    void feed(const std::string& bytes, bool lines = false);

    const Cell& at(int column, int row) const { return cells_[size_t(row * columns_ + column)]; }
    // The two pixels a half-block cell shows (an upper half block, or a
    // space in its background); nullopt for anything else.
    std::optional<Rgb8> top(int column, int row) const;
    std::optional<Rgb8> bottom(int column, int row) const;

private:
    void sgr(const std::string& params);
    void put(char32_t c);

    int columns_, rows_;
    std::vector<Cell> cells_;
    int row_ = 0, col_ = 0;
    std::optional<Rgb8> fg_, bg_;
};

}  // namespace platform::video::test
