// The video modes the BIOS sets and the renderers show: their layout in
// display memory and the size of their text grid.
#pragma once

#include <cstdint>

namespace platform::video {

enum class ModeKind : uint8_t {
    Text,       // character and attribute pairs
    Cga4,       // 2 bits a pixel, even and odd lines in two 2000h banks
    Cga2,       // 1 bit a pixel, banked as Cga4
    Planar16,   // EGA/VGA planes, 1 bit a pixel in each of four planes
    Linear256,  // one byte a pixel (chain-4)
};

struct ModeInfo {
    uint8_t number;
    ModeKind kind;
    uint16_t width, height;      // pixels (for text: columns x 8, rows x 8)
    uint8_t columns, rows;       // the text grid
    uint16_t segment;            // display memory
    uint16_t bytes_per_line;     // one pixel line (graphics) or one text row
    uint16_t page_size;          // bytes a page (as the data area records it)
    uint8_t pages;
    uint8_t char_height;         // scan lines of a character cell
    bool mono;                   // the monochrome adapter's layout (CRTC at 3B4h)
};

// The mode table entry for a mode number (bit 7 ignored), or nullptr.
const ModeInfo* find_mode(uint8_t number);

}  // namespace platform::video
