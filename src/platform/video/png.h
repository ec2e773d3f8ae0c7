// PNG files of screen pictures (8-bit RGB), written and read with libpng.
#pragma once

#include <string>

#include "platform/video/screen.h"

namespace platform::video {

// Writes the picture; false (and errno-style text in `error`) on failure.
bool write_png(const std::string& path, const Image& image, std::string* error = nullptr);

// Reads an 8-bit RGB or RGBA PNG; an empty image on failure.
Image read_png(const std::string& path);

}  // namespace platform::video
