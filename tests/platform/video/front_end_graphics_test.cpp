// The terminal front end with graphics screens, writing into a pipe (a
// terminal of 80x25 cells that gives no pixel size) or a pseudo-terminal
// of a chosen size: half blocks where the picture is, the mouse cursor,
// only changes drawn again, sixel images when asked for (only the changed
// text rows where the cell size is known, half blocks where the picture
// does not fit), a resized terminal drawn anew, and text after pictures.
#include <gtest/gtest.h>

#include "pipe.h"
#include "pseudo_terminal.h"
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

TEST(TerminalGraphics, SixelRedrawsTheChangedTextRowsWhereTheCellSizeIsKnown) {
    test::PseudoTerminal terminal(80, 25, 800, 500);  // cells of 10 x 20 pixels
    FrontEnd fe(true, terminal.fd(), terminal.fd(), -1, TerminalGraphics::Sixel);
    fe.enter_screen();
    ScreenView v = quarters();
    fe.show(v);
    ASSERT_EQ(test::decode_sixel(terminal.drain()).height, 350);
    EXPECT_EQ(fe.shown_box(), (CellBox{0, 0, 64, 17}));
    // Pixels on lines 45 and 46 change: text row 2 (lines 40-59) is sent again, at its place.
    v.picture.at(5, 45) = v.picture.at(600, 46) = {255, 255, 255};
    fe.show(v);
    const std::string sent = terminal.drain();
    EXPECT_EQ(sent.find("\x1b[2J"), std::string::npos);
    EXPECT_NE(sent.find("\x1b[3;1H\x1bP"), std::string::npos) << sent.substr(0, 40);
    const Image rows = test::decode_sixel(sent);
    ASSERT_EQ(rows.height, 20);
    EXPECT_EQ(rows.at(5, 5), (Rgb8{255, 255, 255}));
    EXPECT_EQ(rows.at(600, 6), (Rgb8{255, 255, 255}));
    EXPECT_EQ(rows.at(0, 0), (Rgb8{171, 0, 0}));  // red 170 is 67 percent
}

TEST(TerminalGraphics, APictureTooTallForSixelAndAResizedTerminalGetHalfBlocks) {
    // 20 rows of 16 pixels: 350 lines do not fit above the last row.
    test::PseudoTerminal terminal(80, 20, 640, 320);
    FrontEnd fe(true, terminal.fd(), terminal.fd(), -1, TerminalGraphics::Sixel);
    fe.enter_screen();
    const ScreenView v = quarters();
    fe.show(v);
    std::string sent = terminal.drain();
    EXPECT_EQ(sent.find("\x1bP"), std::string::npos);
    EXPECT_EQ(fe.shown_box(), fit_half_blocks({80, 20, 640, 320}));
    // Resized (still too low for the picture), the same picture is drawn
    // again in full in the new box.
    terminal.resize(100, 22, 800, 352);
    fe.show(v);
    sent = terminal.drain();
    EXPECT_NE(sent.find("\x1b[2J"), std::string::npos);
    test::TerminalCells t(100, 22);
    t.feed(sent);
    const CellBox box = fit_half_blocks({100, 22, 800, 352});
    EXPECT_EQ(fe.shown_box(), box);
    expect_cell(t, box.left, box.top, kRed);
    expect_cell(t, box.left + box.columns - 1, box.top + box.rows - 1, kYellow);
}

TEST(TerminalGraphics, TheTerminalIsAskedOnceAndKeysTypedMeanwhileStayInput) {
    struct Case {
        const char* answer;
        bool sixel;
    } cases[] = {{"\x1b[?62;4;9c", true}, {"\x1b[?1;2c", false}};
    for (const Case& c : cases) {
        test::PseudoTerminal terminal(80, 25, 800, 500);
        FrontEnd fe(true, terminal.fd(), terminal.fd(), terminal.fd(), TerminalGraphics::Ask);
        std::string typed;
        fe.other_input = [&](const uint8_t* b, size_t n) { typed.append(reinterpret_cast<const char*>(b), n); };
        fe.raw_input();
        fe.enter_screen();
        terminal.type(std::string("k") + c.answer);  // a key, then the answer
        ScreenView v = quarters();
        fe.show(v);
        std::string sent = terminal.drain();
        EXPECT_NE(sent.find("\x1b[c"), std::string::npos);
        EXPECT_EQ(sent.find("\x1bP") != std::string::npos, c.sixel) << c.answer;
        EXPECT_EQ(typed, "k");
        v.picture.at(0, 0) = {1, 1, 1};
        fe.show(v);
        EXPECT_EQ(terminal.drain().find("\x1b[c"), std::string::npos);  // asked once
        fe.finish();
    }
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
