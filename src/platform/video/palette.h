// Default colours of the display adapters: the 64 EGA colours, the 16-entry
// attribute palette of the 16-colour modes, the 256-colour table that a VGA
// loads for mode 13h, and conversion of 6-bit colour registers to 8 bits.
#pragma once

#include <array>
#include <cstdint>

#include "platform/video/vga.h"

namespace platform::video {

struct Rgb8 {
    uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Rgb8&) const = default;
};
static_assert(sizeof(Rgb8) == 3, "pictures are packed RGB bytes");

// EGA colour number rgbRGB (bits 0-2 two-thirds intensity blue, green, red;
// bits 3-5 one-third) as a colour register.
Rgb6 ega_color(uint8_t six_bits);

// The attribute palette of the 16-colour modes: colour 6 is brown (14h),
// 8 to 15 the bright colours 38h to 3Fh.
extern const std::array<uint8_t, 16> kDefaultAttributePalette;

// Entry i of the 256-colour table: the 16 colours, a grey ramp, then nine
// blocks of 24 hues at three intensities and three saturations.
Rgb6 default_color256(uint8_t i);

inline Rgb8 to_rgb8(Rgb6 c) {
    auto scale = [](uint8_t v) { return uint8_t((v & 63) * 255 / 63); };
    return {scale(c.r), scale(c.g), scale(c.b)};
}

// The 16 colours of the 16-colour modes in 8 bits, as a picture shows them.
Rgb8 ega16_rgb(uint8_t color);

}  // namespace platform::video
