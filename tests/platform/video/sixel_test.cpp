// Sixel images read back as a terminal draws them.
#include <gtest/gtest.h>

#include "platform/video/sixel.h"
#include "sixel_decoder.h"

namespace platform::video {
namespace {

// Channel values in steps of 51 are whole percents, so they come back exactly.
Image stripes(int w, int h) {
    // Red changes with each column and green with each row, so a shifted or swapped pixel shows.
    // There are at most 6 * 6 * 2 = 72 colours, well within the 256 registers the decoder keeps.
    Image img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.at(x, y) = {uint8_t(51 * (x % 6)), uint8_t(51 * (y % 6)), uint8_t(x > 20 ? 255 : 0)};
    return img;
}

TEST(Sixel, APictureComesBackPixelForPixel) {
    const Image img = stripes(37, 20);  // 20 rows: the last band is partial
    const std::string s = encode_sixel(img, 0, img.height);
    EXPECT_EQ(s.rfind("\x1bP0;1;0q\"1;1;37;20", 0), 0u);
    EXPECT_EQ(s.substr(s.size() - 2), "\x1b\\");
    EXPECT_EQ(test::decode_sixel(s), img);
}

TEST(Sixel, RowsOfThePictureOnly) {
    const Image img = stripes(30, 40);
    // Source rows 7 to 19 become rows 0 to 12. Neither 7 nor 13 is a multiple of six, so the bands
    // do not line up with those of the whole picture.
    const Image part = test::decode_sixel(encode_sixel(img, 7, 13));
    ASSERT_EQ(part.width, 30);
    ASSERT_EQ(part.height, 13);
    for (int y = 0; y < 13; ++y)
        for (int x = 0; x < 30; ++x) ASSERT_EQ(part.at(x, y), img.at(x, y + 7)) << x << "," << y;
}

TEST(Sixel, RunsAreRepeatedCharacters) {
    Image img(100, 6);
    for (Rgb8& p : img.pixels) p = {255, 255, 255};
    const std::string s = encode_sixel(img, 0, 6);
    // Six set rows make 63 + 63 = 126, the character '~', and the 100 equal columns become one
    // repeat in register 0.
    EXPECT_NE(s.find("#0!100~"), std::string::npos) << s;
}

TEST(Sixel, BeyondTheRegistersAColourTakesTheNearest) {
    Image img(300, 1);
    // The first 256 pixels have 256 different reds; the last 44 share (255, 0, 5), a 257th colour
    // with no register left.
    for (int x = 0; x < 300; ++x) img.at(x, 0) = {uint8_t(x < 256 ? x : 255), 0, uint8_t(x >= 256 ? 5 : 0)};
    const std::string s = encode_sixel(img, 0, 1);
    EXPECT_EQ(s.find("#256;"), std::string::npos);  // registers 0 to 255 only
    const Image back = test::decode_sixel(s);
    for (int x = 256; x < 300; ++x) {
        EXPECT_EQ(back.at(x, 0).g, 0);
        // The bound leaves room for a near red and for rounding to percents: 98 percent decodes to
        // 250.
        EXPECT_GE(back.at(x, 0).r, 250) << x;
    }
}

}  // namespace
}  // namespace platform::video
