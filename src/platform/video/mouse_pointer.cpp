// The mouse cursor's shapes.
#include "platform/video/mouse_pointer.h"

namespace platform::video {
namespace {

// The arrow, drawn for this project: 'o' its black edge, 'x' its white body.
constexpr const char* kArrow[] = {
    "o",
    "oo",
    "oxo",
    "oxxo",
    "oxxxo",
    "oxxxxo",
    "oxxxxxo",
    "oxxxxxxo",
    "oxxxxxxxo",
    "oxxxxoooo",
    "oxxoxo",
    "oxo oxo",
    "oo  oxo",
    "o    oxo",
    "     oxo",
    "      o",
};

}  // namespace

void draw_mouse_pointer(TextScreen& s, const MouseCursor& m) {
    // The position is in character cells here, not pixels, and must lie inside the grid before it
    // is used as an index.
    if (!m.shown || m.x < 0 || m.y < 0 || m.x >= s.columns || m.y >= s.rows) return;
    uint16_t& cell = s.cells[size_t(m.y * s.columns + m.x)];
    // Flips the three colour bits of both foreground and background, leaving the character,
    // intensity and blink bits: attribute 07h becomes 70h. A second call on the same cell undoes
    // it.
    cell = uint16_t(cell ^ 0x7700);
}

void draw_mouse_pointer(Image& img, const MouseCursor& m) {
    if (!m.shown) return;
    for (int dy = 0; dy < int(sizeof kArrow / sizeof kArrow[0]); ++dy)
        for (int dx = 0; kArrow[dy][dx] != '\0'; ++dx) {
            const char c = kArrow[dy][dx];
            const int x = m.x + dx, y = m.y + dy;
            // Clipping is by pixel, so an arrow partly off the edge still shows the rest; spaces
            // leave the picture visible.
            if (c == ' ' || x < 0 || y < 0 || x >= img.width || y >= img.height) continue;
            img.at(x, y) = c == 'x' ? Rgb8{255, 255, 255} : Rgb8{0, 0, 0};
        }
}

}  // namespace platform::video
