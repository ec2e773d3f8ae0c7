// Raster operations run by brindle: images in objects and on the EGA/VGA
// screen, made and inspected by the program.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hex_text.h"
#include "support/brindle_run.h"

namespace display::testing {
namespace {

using test_support::Scratch;

std::string hex_line(const std::vector<int>& bytes) { return hex_bytes(bytes) + "\r\n"; }

// Pixel by pixel, as the operation is defined: the exclusive or of a
// source at x = 5 into a destination at x = 2, 20 pixels, 2 rows of 4 bytes.
std::vector<int> xor_once() {
    const std::vector<int> source = {0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xDE, 0xF0};
    std::vector<int> d = {0x0F, 0x0F, 0x0F, 0x0F, 0xF0, 0xF0, 0xF0, 0xF0};
    auto bit = [](const std::vector<int>& v, int row, int c) { return (v[row * 4 + c / 8] >> (7 - c % 8)) & 1; };
    for (int row = 0; row < 2; ++row)
        for (int i = 0; i < 20; ++i)
            if (bit(source, row, 5 + i)) d[row * 4 + (2 + i) / 8] ^= 0x80 >> ((2 + i) % 8);
    return d;
}

TEST(RasterEndToEnd, ImagesInObjectsAndOnTheScreen) {
    Scratch s;
    const auto tb = s.install_compiler("scr_raster");
    const auto o = s.run();
    ASSERT_EQ(o.err, "");
    EXPECT_EQ(o.exit_code, 255);
    EXPECT_EQ(o.out, test_support::startup_line(tb) +
                         // pixels 0-9 from the source, 10 onwards as they were
                         hex_line({0xA5, 0xCF, 0xF0, 0x00}) +
                         // bits 4 to 0 of each row's first byte set, nothing else
                         hex_line({0x1F, 0xAA, 0x9F, 0xAA, 0x5F, 0xAA}) +
                         hex_line(xor_once()) +
                         hex_line({0x0F, 0x0F, 0x0F, 0x0F, 0xF0, 0xF0, 0xF0, 0xF0}) +  // restored
                         hex_line({0xFF, 0xFF, 0x00, 0x00}) +  // only the destination's two rows
                         hex_line({0xFF, 0xFF, 0x00, 0x00}) +  // codes 8 and -1: unchanged
                         hex_line({0xFF, 0x00, 0xFF, 0x00}) +  // the rows the bitmap has
                         "read-map=0001\r\ngc-mode=0000\r\nmap-mask=0002\r\n" +
                         "pixel-8-10=0004\r\npixel-16-10=0000\r\npixel-22-11=0004\r\n" +
                         hex_line({0xFF, 0x00, 0x81, 0x42}));  // back from plane 2
}

}  // namespace
}  // namespace display::testing
