// Draws a text screen on an ANSI terminal: code page 437 as UTF-8, the 16
// colours as the terminal's 16, and only the cells that changed since the
// last picture.
#pragma once

#include <string>

#include "platform/video/screen.h"

namespace platform::video {

// Appends the sequence that moves the terminal's cursor to a cell
// (0-based row and column).
void append_cursor_move(std::string& out, int row, int col);

// SGR parameters for an attribute byte ("0;37;40" and the like).
std::string sgr_for_attribute(uint8_t attribute, bool mono, bool blink);

// Escape sequences that turn the terminal showing `before` (nullptr: an
// unknown terminal) into `now`, ending with the cursor at its place.
std::string paint(const TextScreen* before, const TextScreen& now);

}  // namespace platform::video
