// PNG writing and reading through libpng's simplified interface.
#include "platform/video/png.h"

#include <png.h>

#include <cstring>

namespace platform::video {

bool write_png(const std::string& path, const Image& image, std::string* error) {
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    png.width = png_uint_32(image.width);
    png.height = png_uint_32(image.height);
    png.format = PNG_FORMAT_RGB;
    static_assert(sizeof(Rgb8) == 3, "pixels are packed RGB");
    const bool ok = image.width > 0 && image.height > 0 &&
                    png_image_write_to_file(&png, path.c_str(), 0, image.pixels.data(), 0, nullptr) != 0;
    if (!ok && error) *error = png.message[0] ? png.message : "empty picture";
    png_image_free(&png);
    return ok;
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
