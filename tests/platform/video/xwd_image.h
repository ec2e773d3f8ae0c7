// Pictures that xwd (the X window dump tool) captured: its file format's
// header, colour map and TrueColor (or identity DirectColor) pixels of 16,
// 24 or 32 bits.
#pragma once

#include <string>

#include "platform/video/screen.h"

namespace platform::video::test {

// An empty image when the file is no such window dump.
Image read_xwd(const std::string& path);

}  // namespace platform::video::test
