// Renders display memory as a person would see it: text grids with the
// character font, graphics modes from their planes or bytes in their palette,
// the Hercules page at 720x348.
#pragma once

#include <cstdint>

#include "platform/memory.h"
#include "platform/video/modes.h"
#include "platform/video/screen.h"
#include "platform/video/vga.h"

namespace platform::video {

constexpr int kTextCellHeight = 16;  // scan lines of a character in a text picture

// A text screen in cells 8 pixels wide and kTextCellHeight tall; the
// cursor is not drawn.
Image render_text(const TextScreen& screen);

// Draws the text cursor into a picture made by render_text, over the scan
// lines its shape covers, in the colour of the character under it.
void draw_text_cursor(Image& picture, const TextScreen& screen);

// A graphics mode of the EGA/VGA (or its CGA modes) from `page_offset` in
// its display memory, colours through the attribute palette and the DAC.
Image render_graphics(const Memory& memory, const Vga& vga, const ModeInfo& mode, uint16_t page_offset);

// The Hercules graphics page at `segment`, lit pixels white.
Image render_hercules(const Memory& memory, uint16_t segment);

// The colour a 4-bit pixel value shows on the EGA/VGA.
Rgb8 vga_color(const Vga& vga, uint8_t pixel);

}  // namespace platform::video
