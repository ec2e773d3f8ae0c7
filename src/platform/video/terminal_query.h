// Questions to the terminal that its answers come back to on the input:
// whether it draws sixel images, and its size.
#pragma once

#include <string>

#include "platform/video/half_blocks.h"

namespace platform::video {

// Asks the terminal for its primary device attributes (ESC [ c); it speaks
// sixel when attribute 4 is among them. `in_fd` must be in raw mode. Bytes
// that arrive around the answer (keys typed meanwhile) are appended to
// `other_input`. No answer within `timeout_ms` counts as no.
bool terminal_speaks_sixel(int in_fd, int out_fd, std::string& other_input, int timeout_ms = 500);

// The terminal's size (TIOCGWINSZ); 80x25 without pixels when out_fd is
// no terminal.
TerminalSize terminal_size(int out_fd);

}  // namespace platform::video
