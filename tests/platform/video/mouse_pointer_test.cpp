// The mouse cursor over text and over pictures.
#include <gtest/gtest.h>

#include "platform/video/mouse_pointer.h"

namespace platform::video {
namespace {

TEST(MousePointer, OnTextTheCellsColoursAreInverted) {
    TextScreen s;
    s.cells.assign(80 * 25, 0x1E41);
    draw_mouse_pointer(s, {true, 79, 24});
    EXPECT_EQ(s.cell(79, 24), 0x6941);  // 1Eh XOR 77h
    EXPECT_EQ(s.cell(78, 24), 0x1E41);
    const TextScreen before = s;
    draw_mouse_pointer(s, {false, 3, 3});  // hidden
    draw_mouse_pointer(s, {true, 80, 3});  // off the grid
    EXPECT_EQ(s, before);
}

TEST(MousePointer, OnPicturesAnArrowWithItsTipAtThePixel) {
    Image img(40, 30);
    for (Rgb8& p : img.pixels) p = {0, 0, 170};
    draw_mouse_pointer(img, {true, 10, 5});
    EXPECT_EQ(img.at(10, 5), (Rgb8{0, 0, 0}));          // the tip is the black edge
    EXPECT_EQ(img.at(11, 8), (Rgb8{255, 255, 255}));    // the white body below it
    EXPECT_EQ(img.at(9, 5), (Rgb8{0, 0, 170}));         // nothing left of the tip
    EXPECT_EQ(img.at(10, 4), (Rgb8{0, 0, 170}));        // nor above it
    // At the edge the arrow is cut off.
    draw_mouse_pointer(img, {true, 38, 28});
    EXPECT_EQ(img.at(38, 28), (Rgb8{0, 0, 0}));
    EXPECT_EQ(img.at(39, 29), (Rgb8{0, 0, 0}));
}

}  // namespace
}  // namespace platform::video
