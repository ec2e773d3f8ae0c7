// PNG writing and reading through libpng's simplified interface.
#include "platform/video/png.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace platform::video {

bool write_png(const std::string& path, const Image& image, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    if (image.width <= 0 || image.height <= 0) return fail("empty picture");
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    png.width = png_uint_32(image.width);
    png.height = png_uint_32(image.height);
    png.format = PNG_FORMAT_RGB;
    // Encoded in memory first: the library's own file writer removes the
    // named file when a write fails, and that name may be anything the
    // setting gives (a device, a file that was there before).
    png_alloc_size_t size = 0;
    std::vector<uint8_t> bytes;
    bool encoded = png_image_write_to_memory(&png, nullptr, &size, 0, image.pixels.data(), 0, nullptr) != 0;
    if (encoded) {
        bytes.resize(size);
        encoded = png_image_write_to_memory(&png, bytes.data(), &size, 0, image.pixels.data(), 0, nullptr) != 0;
    }
    const std::string message = png.message[0] ? png.message : "cannot encode the picture";
    png_image_free(&png);
    if (!encoded) return fail(message);
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return fail(std::strerror(errno));
    const bool written = std::fwrite(bytes.data(), 1, size, f) == size;
    const int write_errno = errno;
    const bool closed = std::fclose(f) == 0;
    if (!written || !closed) return fail(std::strerror(written ? errno : write_errno));
    return true;
}

Image read_png(const std::string& path) {
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str())) return {};
    png.format = PNG_FORMAT_RGB;
    Image img(int(png.width), int(png.height));
    if (!png_image_finish_read(&png, nullptr, img.pixels.data(), 0, nullptr)) {
        png_image_free(&png);
        return {};
    }
    return img;
}

}  // namespace platform::video
