// Half-block pictures: the 4:3 box on terminals of several shapes, what a
// terminal shows after a full and after a partial picture, and the mark
// of the mouse cursor.
#include <gtest/gtest.h>

#include "platform/video/half_blocks.h"
#include "terminal_cells.h"

namespace platform::video {
namespace {

TEST(HalfBlocks, TheBoxKeepsTheScreenShapeOnEveryTerminal) {
    struct Case {
        TerminalSize size;
        CellBox box;
    };
    const Case cases[] = {
        {{80, 25, 0, 0}, {6, 0, 67, 25}},        // cells taken as twice as tall as wide
        {{80, 24, 0, 0}, {8, 0, 64, 24}},
        {{200, 50, 0, 0}, {33, 0, 133, 50}},
        {{80, 60, 0, 0}, {0, 15, 80, 30}},      // a tall terminal: the full width
        {{80, 25, 640, 400}, {6, 0, 67, 25}},    // 8x16 cells: the same shape
        {{80, 25, 800, 400}, {13, 0, 53, 25}},   // 10x16 cells are wider
        {{1, 1, 0, 0}, {0, 0, 1, 1}},
    };
    for (const Case& c : cases) {
        const CellBox got = fit_half_blocks(c.size);
        EXPECT_EQ(got, c.box) << c.size.columns << "x" << c.size.rows << " got " << got.left << "," << got.top
                              << " " << got.columns << "x" << got.rows;
    }
}

Image picture(int w, int h) {
    Image img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) img.at(x, y) = {uint8_t(x * 40), uint8_t(y * 30), uint8_t(x == y ? 255 : 0)};
    return img;
}

void expect_shown(const test::TerminalCells& t, const Image& img, const CellBox& box) {
    for (int row = 0; row < box.rows; ++row)
        for (int col = 0; col < box.columns; ++col) {
            ASSERT_EQ(t.top(box.left + col, box.top + row), img.at(col, 2 * row)) << col << "," << row;
            ASSERT_EQ(t.bottom(box.left + col, box.top + row), img.at(col, 2 * row + 1)) << col << "," << row;
        }
}

TEST(HalfBlocks, AFullPictureThenOnlyTheCellsThatChanged) {
    const CellBox box{2, 1, 5, 3};
    Image img = picture(5, 6);
    HalfBlockPainter painter;
    test::TerminalCells terminal(10, 5);
    const std::string first = painter.paint(img, box);
    EXPECT_NE(first.find("\x1b[2J"), std::string::npos);
    terminal.feed(first);
    expect_shown(terminal, img, box);
    EXPECT_FALSE(terminal.top(0, 0).has_value());  // outside the box: left alone
    // Both pixels of one cell change (cell row 2 of the box, column 3):
    // that cell is drawn, at its place.
    img.at(3, 4) = {1, 2, 3};
    img.at(3, 5) = {1, 2, 3};
    const std::string second = painter.paint(img, box);
    EXPECT_EQ(second, "\x1b[?25l\x1b[4;6H\x1b[48;2;1;2;3m \x1b[0m");
    terminal.feed(second);
    expect_shown(terminal, img, box);
    EXPECT_EQ(painter.paint(img, box), "\x1b[?25l");  // nothing changed
    // Another box: the terminal is cleared and drawn anew.
    EXPECT_NE(painter.paint(img, {0, 0, 5, 3}).find("\x1b[2J"), std::string::npos);
}

TEST(HalfBlocks, ThePointerMarksItsWholeCellAgainstWhatIsThere) {
    Image img(4, 4);
    img.at(2, 0) = img.at(2, 1) = {255, 255, 0};
    mark_pointer(img, 1, 3);  // the lower pixel of cell row 1
    EXPECT_EQ(img.at(1, 2), (Rgb8{255, 255, 255}));
    EXPECT_EQ(img.at(1, 3), (Rgb8{255, 255, 255}));
    mark_pointer(img, 2, 0);  // on yellow: black
    EXPECT_EQ(img.at(2, 0), (Rgb8{0, 0, 0}));
    EXPECT_EQ(img.at(2, 1), (Rgb8{0, 0, 0}));
    mark_pointer(img, 9, 9);  // outside: nothing
    EXPECT_EQ(img.at(3, 3), (Rgb8{0, 0, 0}));
}

}  // namespace
}  // namespace platform::video
