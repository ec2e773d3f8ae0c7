// The window dump reader. The header is 25 big-endian 32-bit words, then
// the window's name up to header_size, then ncolors colour entries of 12
// bytes, then the pixels row by row, bytes_per_line a row.
#include "xwd_image.h"

#include <fstream>
#include <iterator>
#include <vector>

namespace platform::video::test {
namespace {

namespace field {
constexpr int kHeaderSize = 0, kWidth = 4, kHeight = 5, kByteOrder = 7, kBitsPerPixel = 11, kBytesPerLine = 12,
              kVisualClass = 13, kRedMask = 14, kGreenMask = 15, kBlueMask = 16, kColors = 19;
constexpr int kCount = 25;
}  // namespace field
// Xvfb's default visual at depth 24 is DirectColor with an identity colour
// map, which reads as TrueColor does.
constexpr uint32_t kTrueColor = 4, kDirectColor = 5;
constexpr size_t kColorEntrySize = 12;

uint32_t word(const std::vector<uint8_t>& b, size_t at) {
    return uint32_t(b[at]) << 24 | uint32_t(b[at + 1]) << 16 | uint32_t(b[at + 2]) << 8 | b[at + 3];
}

uint8_t channel(uint32_t v, uint32_t mask) {
    if (mask == 0) return 0;
    int shift = 0;
    while (!((mask >> shift) & 1)) ++shift;
    const uint32_t max = mask >> shift;
    return uint8_t(((v & mask) >> shift) * 255 / max);
}

}  // namespace

Image read_xwd(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> b((std::istreambuf_iterator<char>(in)), {});
    if (b.size() < field::kCount * 4) return {};
    auto h = [&](int f) { return word(b, size_t(f) * 4); };
    if (h(field::kVisualClass) != kTrueColor && h(field::kVisualClass) != kDirectColor) return {};
    const uint32_t bpp = h(field::kBitsPerPixel), line = h(field::kBytesPerLine);
    const int w = int(h(field::kWidth)), height = int(h(field::kHeight));
    const size_t pixels = h(field::kHeaderSize) + h(field::kColors) * kColorEntrySize;
    if ((bpp != 16 && bpp != 24 && bpp != 32) || pixels + size_t(line) * size_t(height) > b.size()) return {};
    const bool msb_first = h(field::kByteOrder) == 1;
    Image img(w, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < w; ++x) {
            const size_t at = pixels + size_t(y) * line + size_t(x) * (bpp / 8);
            uint32_t v = 0;
            for (uint32_t k = 0; k < bpp / 8; ++k)
                v |= uint32_t(b[at + k]) << (8 * (msb_first ? bpp / 8 - 1 - k : k));
            img.at(x, y) = {channel(v, h(field::kRedMask)), channel(v, h(field::kGreenMask)), channel(v, h(field::kBlueMask))};
        }
    return img;
}

}  // namespace platform::video::test
