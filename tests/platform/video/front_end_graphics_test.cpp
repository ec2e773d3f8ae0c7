// The terminal front end with graphics screens, writing into a pipe (a
// terminal of 80x25 cells that gives no pixel size): half blocks where
// the picture is, the mouse cursor, only changes drawn again, sixel images
// when asked for, and text screens after pictures.
#include <gtest/gtest.h>

#include "pipe.h"
#include "platform/video/front_end.h"
#include "platform/video/mouse_pointer.h"
#include "platform/video/palette.h"
#include "sixel_decoder.h"
#include "terminal_cells.h"

namespace platform::video {
namespace {

constexpr Rgb8 kRed{170, 0, 0}, kGreen{0, 170, 0}, kBlue{0, 0, 170}, kYellow{255, 255, 85};

ScreenView quarters() {
    ScreenView v;
    v.graphics = true;
    v.picture = Image(640, 350);
    for (int y = 0; y < 350; ++y)
        for (int x = 0; x < 640; ++x) v.picture.at(x, y) = y < 175 ? (x < 320 ? kRed : kGreen) : (x < 320 ? kBlue : kYellow);
    return v;
}

// Both pixels of a cell.
void expect_cell(const test::TerminalCells& t, int col, int row, Rgb8 c) {
    EXPECT_EQ(t.top(col, row), c) << col << "," << row;
    EXPECT_EQ(t.bottom(col, row), c) << col << "," << row;
}

TEST(TerminalGraphics, TheQuartersOfAPictureInHalfBlocks) {
    test::Pipe out;
    FrontEnd fe(true, out.write_end(), out.write_end(), -1, TerminalGraphics::HalfBlocks);
    fe.enter_screen();
    out.drain();
    ScreenView v = quarters();
    fe.show(v);
    test::TerminalCells t(80, 25);
    t.feed(out.drain());
    // 67 x 25 cells from column 6: the quarters meet at column 6 + 33.5 and
    // between the two pixels of cell row 12.
    EXPECT_EQ(fe.shown_box(), (CellBox{6, 0, 67, 25}));
    expect_cell(t, 6, 0, kRed);
    expect_cell(t, 38, 11, kRed);
    expect_cell(t, 40, 0, kGreen);
    expect_cell(t, 72, 11, kGreen);
    expect_cell(t, 6, 24, kBlue);
    expect_cell(t, 72, 24, kYellow);
    EXPECT_EQ(t.top(20, 12), kRed);
    EXPECT_EQ(t.bottom(20, 12), kBlue);
    EXPECT_FALSE(t.top(5, 5).has_value());  // left of the box: the terminal's own
    EXPECT_FALSE(t.top(73, 5).has_value());

    // The mouse cursor over yellow: the cell it is in turns black; the
    // rest is not drawn again.
    v.mouse = {true, 480, 262};
    fe.show(v);
    const std::string pointer = out.drain();
    t.feed(pointer);
    expect_cell(t, 56, 18, {0, 0, 0});
    expect_cell(t, 57, 18, kYellow);
    EXPECT_LT(pointer.size(), 80u) << "more than the pointer's cell was drawn";
    fe.show(v);
    EXPECT_EQ(out.drain(), "");  // nothing changed, nothing drawn
}

TEST(TerminalGraphics, SixelImagesAtTheirOwnSizeWithTheArrow) {
    test::Pipe out;
    FrontEnd fe(true, out.write_end(), out.write_end(), -1, TerminalGraphics::Sixel);
    fe.enter_screen();
    out.drain();
    ScreenView v = quarters();
    v.mouse = {true, 100, 50};
    fe.show(v);
    const std::string sent = out.drain();
    ASSERT_NE(sent.find("\x1b[1;1H\x1bP"), std::string::npos);  // at the top left
    Image want = v.picture;
    draw_mouse_pointer(want, v.mouse);
    // EGA levels 170 and 85 pass through whole percents and come back 1 off.
    const Image got = test::decode_sixel(sent);
    ASSERT_EQ(got.width, 640);
    ASSERT_EQ(got.height, 350);
    for (int y = 0; y < 350; ++y)
        for (int x = 0; x < 640; ++x) {
            const Rgb8 a = got.at(x, y), b = want.at(x, y);
            ASSERT_LE(std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b), 3) << x << "," << y;
        }
    fe.show(v);
    EXPECT_EQ(out.drain(), "");
}

TEST(TerminalGraphics, TextAfterAPictureIsDrawnOnACleanScreen) {
    test::Pipe out;
    FrontEnd fe(true, out.write_end(), out.write_end(), -1, TerminalGraphics::HalfBlocks);
    fe.enter_screen();
    fe.show(quarters());
    out.drain();
    ScreenView text;
    text.text.cells.assign(80 * 25, 0x0720);
    text.text.cells[0] = 0x1E41;
    text.mouse = {true, 2, 0};  // cell (2, 0): attribute 07h shown as 70h
    fe.show(text);
    const std::string sent = out.drain();
    EXPECT_NE(sent.find("\x1b[2J"), std::string::npos);
    EXPECT_NE(sent.find("\x1b[0;93;44mA"), std::string::npos);
    EXPECT_NE(sent.find("\x1b[0;30;47m "), std::string::npos) << sent;
    EXPECT_EQ(fe.shown_box(), (CellBox{0, 0, 80, 25}));
}

}  // namespace
}  // namespace platform::video
