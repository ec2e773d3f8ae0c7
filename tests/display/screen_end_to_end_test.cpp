// The screen procedures run by brindle on the EGA/VGA: what each call left
// on the screen, read back by the program through the BIOS and printed.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/video/font.h"
#include "hex_text.h"
#include "support/brindle_run.h"

namespace display::testing {
namespace {

using test_support::Scratch;

TEST(ScreenEndToEnd, TextModeCellsCursorsColoursAndBiosGraphics) {
    Scratch s;
    const auto tb = s.install_compiler("scr_text");
    const auto o = s.run();
    ASSERT_EQ(o.err, "");
    EXPECT_EQ(o.exit_code, 255);
    EXPECT_EQ(o.out, test_support::startup_line(tb) +
                         "wherex=000A\r\nwherey=0005\r\n"
                         "bios-cursor=050A\r\n"       // row 5, column 10
                         "home=0000\r\n"
                         "attr-1E=1E20\r\n"           // _textcol(14) on 17h
                         "attr-4E=4E20\r\n"           // _textback(4) on 1Eh
                         "attr-C2=C220\r\n"           // _textcol(130): blink, foreground 2
                         "setch-x=0002\r\n"
                         "cell-2=4141\r\ncell-4=4141\r\ncell-5=C220\r\n"
                         "inserted=2C20\r\n"          // the blank line in the attribute
                         "moved-down=4141\r\n"
                         "moved-up=4141\r\n"
                         "above-bottom=0E5A\r\n"      // the bottom row moved up
                         "bottom=2C20\r\n"            // and a blank one took its place
                         "shape=0205\r\n"
                         "red=0001\r\ngreen-blue=0203\r\n"
                         "after-line=0004\r\n"        // the console moved on past the last plus
                         "plus-0=2C2B\r\nplus-3=2C2B\r\nblank-4=2C20\r\n"
                         "up-2=2C2B\r\nup-7=2C2B\r\nup-8=2C20\r\n"
                         "mode=0010\r\n"
                         "graphics-x=0064\r\ngraphics-y=00C8\r\n"
                         "bios-moved=0000\r\n"
                         "pixel=000C\r\ncleared=0000\r\npage=0000\r\n"
                         "clear-x=0000\r\nclear-y=015E\r\n"
                         "text-mode=0003\r\n"
                         "text-x=0007\r\ntext-y=0003\r\n");
}

// Rows 0-7 of the page's first byte for each edge case's line, from the
// pixels the line is to have.
std::string edge_lines() {
    using Points = std::vector<std::pair<int, int>>;
    const Points lines[] = {
        {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {5, 2}},  // (0,0)-(5,2)
        {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {5, 2}},  // (5,2)-(0,0)
        {{0, 0}, {0, 1}, {1, 2}, {1, 3}, {2, 4}, {2, 5}},  // (0,0)-(2,5)
        {{0, 5}, {1, 4}, {2, 3}, {3, 2}, {4, 1}, {5, 0}},  // (0,5)-(5,0)
        {{5, 2}, {5, 3}, {5, 4}, {5, 5}, {5, 6}, {5, 7}},  // (5,7)-(5,2)
        {{5, 2}, {5, 3}, {5, 4}, {5, 5}, {5, 6}, {5, 7}},  // (5,2)-(5,7)
        {{3, 3}},                                          // (3,3)-(3,3)
    };
    std::string text;
    for (const Points& line : lines) {
        std::vector<int> rows(8, 0);
        for (auto [x, y] : line) rows[size_t(y)] |= 0x80 >> x;
        text += hex_bytes(rows) + "\r\n";
    }
    return text;
}

TEST(ScreenEndToEnd, HerculesCardCharactersAndPixels) {
    Scratch s;
    s.use_binary("brindle-hercules");
    const auto tb = s.install_compiler("scr_hercules");
    const auto o = s.run();
    ASSERT_EQ(o.err, "");
    EXPECT_EQ(o.exit_code, 255);
    std::string glyph;
    for (int r = 0; r < 8; ++r) glyph += hex_bytes({platform::video::kFont8x8['A' * 8 + r]});
    EXPECT_EQ(o.out, test_support::startup_line(tb) +
                         hex_bytes({0x35, 0x2D, 0x2E, 0x07, 0x5B, 0x02, 0x57, 0x57, 0x02, 0x03, 0x00, 0x00}) +
                         "\r\n"
                         "clear-x=0000\r\nclear-y=015C\r\n"   // y = 348
                         "line-x=0000\r\nline-y=0154\r\n"     // 90 characters: the next line, y = 340
                         "next-x=0008\r\n"
                         "lf-x=0000\r\nlf-y=0004\r\n"         // from y = 12
                         "wrap-y=015C\r\n" +                   // from y = 4: below 0, back to 348
                         glyph + "\r\n" +                      // row r of the glyph at y = 100 - r
                         // (0,0) and (719,347) lit, (9,1) cleared, (17,1) lit by colour 2;
                         // nothing where (720,0) or (0,348) would have wrapped to
                         hex_bytes({0x80, 0x01, 0xBF, 0x40, 0x00, 0x00}) + "\r\n" +
                         "lit-bytes=0004\r\n" + edge_lines() +
                         hex_bytes({0x61, 0x50, 0x52, 0x0F, 0x19, 0x06, 0x19, 0x19, 0x02, 0x0D, 0x0B, 0x0C}) +
                         "\r\n");
}

}  // namespace
}  // namespace display::testing
