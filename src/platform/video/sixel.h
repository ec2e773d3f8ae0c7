// Sixel images for terminals that draw them: the picture at its own
// resolution, one colour register for each colour it uses (at most 256;
// beyond that a colour takes the nearest register's), six pixel rows a band.
#pragma once

#include <string>

#include "platform/video/screen.h"

namespace platform::video {

// Rows [first_row, first_row + rows) of the picture as one sixel image
// (device control string to string terminator), drawn at the cursor.
std::string encode_sixel(const Image& picture, int first_row, int rows);

}  // namespace platform::video
