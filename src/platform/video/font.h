// Character glyphs: the 8x8 font of codes 00h-7Fh that the BIOS keeps at
// F000:FA6E (drawn for this project, see font/), and glyphs of every code
// 00h-FFh in cells of 8, 14 or 16 lines for drawing characters on screens.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace platform::video {

constexpr size_t kFont8x8Size = 128 * 8;
extern const std::array<uint8_t, kFont8x8Size> kFont8x8;

// The 8 rows of a glyph for any code: 00h-7Fh from the font; box drawing,
// shades and blocks of code page 437 built from lines; accented letters as
// their base letter; other codes blank.
std::array<uint8_t, 8> glyph8(uint8_t code);

// Row `line` of a glyph in a cell `height` lines tall (the 8 rows spread
// over the cell; box drawing and blocks fill the whole cell).
uint8_t glyph_row(uint8_t code, int line, int height);

}  // namespace platform::video
