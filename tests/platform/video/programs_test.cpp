// The test programs (programs/*.asm) on a bare machine whose BIOS shows
// the screen on a "terminal" that is a pipe: each program's picture as it
// renders and as the half blocks show it, for both adapters; and the mouse
// on a graphics screen, drawn and reported.
#include <gtest/gtest.h>

#include <string>

#include "pipe.h"
#include "platform/bios/bios_fixture.h"
#include "platform/video/area_scale.h"
#include "platform/video/palette.h"
#include "terminal_cells.h"

namespace platform::bios {
namespace {

using video::Rgb8;

constexpr Rgb8 kRed{170, 0, 0}, kGreen{0, 170, 0}, kBlue{0, 0, 170}, kYellow{255, 255, 85};
constexpr Rgb8 kBlack{0, 0, 0}, kWhite{255, 255, 255};

BiosSettings terminal_to(const video::test::Pipe& p, video::Adapter adapter) {
    BiosSettings s = quiet_settings(adapter);
    s.out_fd = s.err_fd = p.write_end();
    s.terminal = true;
    s.terminal_graphics = video::TerminalGraphics::HalfBlocks;
    return s;
}

std::string program(const std::string& name) { return std::string(BRINDLE_PROGRAMS) + "/" + name + ".com"; }

void expect_cell(const video::test::TerminalCells& t, int col, int row, Rgb8 c, const std::string& what) {
    EXPECT_EQ(t.top(col, row), c) << what << " at cell " << col << "," << row;
    EXPECT_EQ(t.bottom(col, row), c) << what << " at cell " << col << "," << row;
}

// What video_planes.asm draws.
video::Image planes_picture() {
    video::Image img(640, 350);
    for (int y = 0; y < 350; ++y)
        for (int x = 0; x < 640; ++x) img.at(x, y) = y < 175 ? (x < 320 ? kRed : kGreen) : (x < 320 ? kBlue : kYellow);
    for (int y = 0; y < 350; ++y) img.at(y + 100, y) = kWhite;
    return img;
}

TEST(VideoPrograms, PlanesSetResetAndBitMaskInTheTerminal) {
    video::test::Pipe out;
    BiosFixture f(terminal_to(out, video::Adapter::Vga));
    f.run_bare(program("video_planes"));
    f.bios.poll(true);
    EXPECT_EQ(f.bios.video().view().picture, planes_picture());
    video::test::TerminalCells t(80, 25);
    t.feed(out.drain());
    // The picture fills 67 x 25 cells from column 6 (80x25 cells twice as tall as wide).
    expect_cell(t, 9, 5, kRed, "top left");
    expect_cell(t, 66, 5, kGreen, "top right");
    expect_cell(t, 9, 20, kBlue, "bottom left");
    expect_cell(t, 70, 20, kYellow, "bottom right");
    // Every cell: the picture averaged over the area each half block covers.
    const video::Image scaled = video::scale_by_area(planes_picture(), 67, 50);
    for (int row = 0; row < 25; ++row)
        for (int col = 0; col < 67; ++col) {
            ASSERT_EQ(t.top(6 + col, row), scaled.at(col, 2 * row)) << col << "," << row;
            ASSERT_EQ(t.bottom(6 + col, row), scaled.at(col, 2 * row + 1)) << col << "," << row;
        }
}

TEST(VideoPrograms, BiosPixelsInMode13hInTheTerminal) {
    video::test::Pipe out;
    BiosFixture f(terminal_to(out, video::Adapter::Vga));
    f.run_bare(program("video_bios_pixels"));
    f.bios.poll(true);
    video::test::TerminalCells t(80, 25);
    t.feed(out.drain());
    auto dac = [](uint8_t i) { return video::to_rgb8(video::default_color256(i)); };
    expect_cell(t, 9, 5, dac(0x28), "top left");
    expect_cell(t, 66, 5, dac(0x04), "top right");
    expect_cell(t, 9, 20, dac(0x09), "bottom left");
    expect_cell(t, 70, 20, dac(0x0F), "bottom right");
}

TEST(VideoPrograms, TheHerculesPageInTheTerminal) {
    video::test::Pipe out;
    BiosFixture f(terminal_to(out, video::Adapter::Hercules));
    f.run_bare(program("video_hercules"));
    f.bios.poll(true);
    ASSERT_TRUE(f.bios.front_end().screen_active());
    video::test::TerminalCells t(80, 25);
    t.feed(out.drain());
    // Lit: x < 360 and y < 174, the upper left quarter of 720x348.
    expect_cell(t, 9, 5, kWhite, "lit quarter");
    expect_cell(t, 66, 5, kBlack, "right half");
    expect_cell(t, 9, 20, kBlack, "lower half");
}

TEST(VideoPrograms, TheMouseCursorOnAGraphicsScreenAndTerminalReportsOnIt) {
    video::test::Pipe out;
    BiosFixture f(terminal_to(out, video::Adapter::Vga));
    f.raise(0x10, {{cpu::AX, 0x0010}});
    f.raise(0x33, {{cpu::AX, 0}});
    f.raise(0x33, {{cpu::AX, 1}});
    f.bios.mouse().move_to(320, 175);
    f.bios.poll(true);
    video::test::TerminalCells t(80, 25);
    t.feed(out.drain());
    // Pixel (320, 175) is half-block pixel (33, 25): cell (6 + 33, 12), marked white on black.
    expect_cell(t, 39, 12, kWhite, "the mouse cursor");
    expect_cell(t, 40, 12, kBlack, "beside it");
    // A report from the terminal's cell (column 40, row 13, 1-based) is that pixel again.
    f.bios.mouse().terminal_report(0, 40, 13, true);
    EXPECT_EQ(f.bios.mouse().x(), 33 * 640 / 67);
    EXPECT_EQ(f.bios.mouse().y(), 12 * 350 / 25);
    // Hidden again: the cell shows the picture.
    f.raise(0x33, {{cpu::AX, 2}});
    f.bios.poll(true);
    t.feed(out.drain());
    expect_cell(t, 39, 12, kBlack, "after hiding");
}

}  // namespace
}  // namespace platform::bios
