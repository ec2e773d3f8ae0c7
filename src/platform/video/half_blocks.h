// Graphics on a text terminal: each cell shows two pixels, one above the
// other, as the upper half block U+2580 in the top pixel's colour over a
// background in the bottom pixel's colour (24-bit colour). The picture is
// scaled to a box of the terminal that keeps the screen's 4:3 shape, and
// only the cells that changed since the last picture are drawn again.
#pragma once

#include <string>
#include <vector>

#include "platform/video/screen.h"

namespace platform::video {

// The terminal's size in cells, and in pixels where it says (0 otherwise).
struct TerminalSize {
    int columns = 80, rows = 25;
    int width_px = 0, height_px = 0;
    bool operator==(const TerminalSize&) const = default;
};

// A box of the terminal in cells, counted from 0.
struct CellBox {
    int left = 0, top = 0, columns = 0, rows = 0;
    bool operator==(const CellBox&) const = default;
};

// The largest 4:3 box of half-block pixels that fits the terminal, centred.
// Every mode fills a 4:3 monitor; cells are taken to be twice as tall as
// wide unless the terminal gives its size in pixels.
CellBox fit_half_blocks(const TerminalSize& size);

class HalfBlockPainter {
public:
    // Escape sequences that show `picture`, which is box.columns pixels wide
    // and 2 * box.rows tall, in `box`. After reset() or in another box the
    // whole terminal is cleared and drawn; otherwise only changed cells.
    std::string paint(const Image& picture, const CellBox& box);
    void reset() { drawn_.clear(); }

private:
    struct Cell {
        Rgb8 top, bottom;
        bool operator==(const Cell&) const = default;
    };
    CellBox box_;
    std::vector<Cell> drawn_;  // empty: the terminal's content is unknown
};

// Marks the mouse cursor on a scaled picture: both pixels of the cell that
// shows (x, y), in a colour that stands out from what is there.
void mark_pointer(Image& picture, int x, int y);

}  // namespace platform::video
