// Default colour tables of the display adapters.
#include "platform/video/palette.h"

#include <algorithm>

namespace platform::video {

const std::array<uint8_t, 16> kDefaultAttributePalette = {
    0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x14, 0x07,
    0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F,
};

Rgb6 ega_color(uint8_t c) {
    auto level = [c](int primary_bit, int secondary_bit) {
        return uint8_t(((c >> primary_bit) & 1) * 42 + ((c >> secondary_bit) & 1) * 21);
    };
    return {level(2, 5), level(1, 4), level(0, 3)};
}

Rgb8 ega16_rgb(uint8_t color) { return to_rgb8(ega_color(kDefaultAttributePalette[color & 15])); }

Rgb6 default_color256(uint8_t i) {
    if (i < 16) return ega_color(kDefaultAttributePalette[i]);
    if (i < 32) {
        static constexpr uint8_t kGrey[16] = {0, 5, 8, 11, 14, 17, 20, 24, 28, 32, 36, 40, 45, 50, 56, 63};
        uint8_t v = kGrey[i - 16];
        return {v, v, v};
    }
    if (i >= 248) return {};
    // 24 hues around the colour circle, starting at blue: each of the six
    // edges between primary and secondary colours takes four steps.
    const int block = (i - 32) / 24, hue = (i - 32) % 24;
    static constexpr uint8_t kTop[3] = {63, 28, 16};
    const int top = kTop[block / 3];
    const int low = top * (block % 3) / 3 + (block % 3 == 2 ? top / 6 : 0);
    auto ramp = [&](int step) { return uint8_t(low + (top - low) * step / 4); };
    const int edge = hue / 4, step = hue % 4;
    uint8_t r = 0, g = 0, b = 0;
    switch (edge) {
        case 0: b = uint8_t(top), r = ramp(step), g = uint8_t(low); break;          // blue to magenta
        case 1: r = uint8_t(top), b = ramp(4 - step), g = uint8_t(low); break;      // magenta to red
        case 2: r = uint8_t(top), g = ramp(step), b = uint8_t(low); break;          // red to yellow
        case 3: g = uint8_t(top), r = ramp(4 - step), b = uint8_t(low); break;      // yellow to green
        case 4: g = uint8_t(top), b = ramp(step), r = uint8_t(low); break;          // green to cyan
        default: b = uint8_t(top), g = ramp(4 - step), r = uint8_t(low); break;     // cyan to blue
    }
    return {r, g, b};
}

}  // namespace platform::video
