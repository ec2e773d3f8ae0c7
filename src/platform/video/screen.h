// What a display shows, as the front ends receive it: a text grid with its
// cursor, or a graphics picture in its own resolution.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/video/palette.h"

namespace platform::video {

struct TextScreen {
    int columns = 80;
    int rows = 25;
    std::vector<uint16_t> cells;  // character in the low byte, attribute in the high
    int cursor_column = 0;
    int cursor_row = 0;
    bool cursor_visible = true;
    // The scan lines the cursor covers, as the cursor shape gives them
    // (counted in a cell of 8 lines when the end line is below 8).
    uint8_t cursor_start = 6, cursor_end = 7;
    bool mono = false;  // monochrome attributes (underline, bright, reverse)
    bool blink = true;  // attribute bit 7 blinks (else it brightens the background)
    // Colours of the 16 attribute colours (the adapter's palette).
    std::array<Rgb8, 16> colors{};

    uint16_t cell(int column, int row) const { return cells[size_t(row * columns + column)]; }
    bool operator==(const TextScreen&) const = default;
};

struct Image {
    int width = 0;
    int height = 0;
    std::vector<Rgb8> pixels;  // rows top to bottom

    Image() = default;
    Image(int w, int h) : width(w), height(h), pixels(size_t(w) * size_t(h)) {}
    Rgb8& at(int x, int y) { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
    const Rgb8& at(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
    Rgb8* row(int y) { return pixels.data() + size_t(y) * size_t(width); }
    const Rgb8* row(int y) const { return pixels.data() + size_t(y) * size_t(width); }
    // Pixels are packed bytes (Rgb8 has no padding), compared as such.
    bool operator==(const Image& o) const {
        return width == o.width && height == o.height &&
               std::memcmp(pixels.data(), o.pixels.data(), pixels.size() * sizeof(Rgb8)) == 0;
    }
};

// The mouse driver's cursor where the program shows it: a cell of the text
// grid in text modes, a pixel of the picture in graphics modes.
struct MouseCursor {
    bool shown = false;
    int x = 0, y = 0;
    bool operator==(const MouseCursor&) const = default;
};

// The screen as it is now: text, or graphics already rendered.
struct ScreenView {
    bool graphics = false;
    TextScreen text;          // when !graphics
    Image picture;            // when graphics
    std::string description;  // for graphics: the mode in words ("graphics mode 10h 640x350 16 colours")
    MouseCursor mouse;        // drawn by the front ends, never into display memory
};

}  // namespace platform::video
