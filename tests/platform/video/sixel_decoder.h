// Reads a sixel image back as a terminal would draw it: the device control
// string's raster size, colour registers (#n;2;r;g;b in percent), colour
// choices, sixel characters with repeats, "$" and "-". Pixels no sixel
// sets keep `background`.
#pragma once

#include <string>

#include "platform/video/screen.h"

namespace platform::video::test {

// The first sixel image in `bytes`; an empty image when there is none.
Image decode_sixel(const std::string& bytes, Rgb8 background = {1, 2, 3});

}  // namespace platform::video::test
