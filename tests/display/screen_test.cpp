// The screen's C++ work on a PC with each adapter: the character sink, the
// Hercules card's ports and pixels, plotting in each display mode.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "display/hercules_card.h"
#include "screen_fixture.h"

namespace display::testing {
namespace {

using platform::video::hgc::kPage0Segment;

TEST(HerculesCard, SetpixelTouchesOneBitOfTheInterleavedPage) {
    struct Case {
        int16_t x, y;
        uint16_t colour;
        uint8_t before;
        uint16_t offset;
        uint8_t after;
    } cases[] = {
        {0, 0, 1, 0x00, 0x0000, 0x80},
        {719, 347, 1, 0x00, 0x7E95, 0x01},  // 2000h x 3 + 90 x 86 + 89
        {9, 1, 0, 0xFF, 0x2001, 0xBF},      // cleared, the other bits kept
        {10, 5, 2, 0x00, 0x205B, 0x20},     // any colour but 0 lights it
        {10, 5, 0xFF, 0x00, 0x205B, 0x20},
        {10, 5, 0x100, 0xFF, 0x205B, 0xDF},  // the low byte is 0: off
    };
    for (const Case& c : cases) {
        ScreenFixture f(Adapter::Hercules);
        f.machine.memory().write8(kPage0Segment, c.offset, c.before);
        f.screen.card().setpixel(c.x, c.y, c.colour);
        EXPECT_EQ(f.machine.memory().read8(kPage0Segment, c.offset), c.after) << c.x << "," << c.y;
    }
}

TEST(HerculesCard, PixelsOffThePageWriteNothing) {
    ScreenFixture f(Adapter::Hercules);
    // Around the page and far off it, where the offset arithmetic alone
    // would wrap onto other lines or past the page.
    const std::pair<int16_t, int16_t> off_page[] = {{720, 0},  {-1, 0},   {0, 348},     {0, -1},
                                                    {-8, -4},  {727, 347}, {32767, 1023}, {-32768, -32768},
                                                    {100, 400}};
    std::vector<uint8_t> before(0x10000);
    for (uint32_t i = 0; i < before.size(); ++i) before[i] = f.machine.memory().read8(kPage0Segment, uint16_t(i));
    for (auto [x, y] : off_page) f.screen.card().setpixel(x, y, 1);
    for (uint32_t i = 0; i < before.size(); ++i)
        ASSERT_EQ(f.machine.memory().read8(kPage0Segment, uint16_t(i)), before[i]) << "offset " << i;
}

// Every write to the card's ports, in order.
struct PortSpy : platform::PortDevice {
    std::vector<std::pair<uint16_t, uint8_t>> writes;
    uint8_t in8(uint16_t) override { return 0xFF; }
    void out8(uint16_t port, uint8_t value) override { writes.emplace_back(port, value); }
};

std::vector<std::pair<uint16_t, uint8_t>> switch_writes(uint8_t mode, const std::array<uint8_t, 12>& table) {
    std::vector<std::pair<uint16_t, uint8_t>> w = {{0x3BF, 0x01}, {0x3B8, mode}};
    for (uint8_t i = 0; i < 12; ++i) {
        w.emplace_back(0x3B4, i);
        w.emplace_back(0x3B5, table[i]);
    }
    w.emplace_back(0x3B8, uint8_t(mode + 8));
    return w;
}

TEST(HerculesCard, ModeSwitchesWriteTheTablesThroughThePorts) {
    platform::Machine machine;
    PortSpy spy;
    for (uint16_t port : {0x3B4, 0x3B5, 0x3B8, 0x3BF}) machine.ports().attach(port, &spy);
    HerculesCard card(machine);
    card.hgcgraphics();
    EXPECT_EQ(spy.writes, switch_writes(0x02, {0x35, 0x2D, 0x2E, 0x07, 0x5B, 0x02, 0x57, 0x57, 0x02, 0x03, 0x00, 0x00}));
    spy.writes.clear();
    card.hgctext();
    EXPECT_EQ(spy.writes, switch_writes(0x20, {0x61, 0x50, 0x52, 0x0F, 0x19, 0x06, 0x19, 0x19, 0x02, 0x0D, 0x0B, 0x0C}));
}

TEST(Screen, HerculesGraphicsShowsThePageTextModeTheText) {
    ScreenFixture f(Adapter::Hercules);
    f.screen.ginit(0x10);  // the number is not used
    EXPECT_EQ(f.screen.state().mode, DisplayMode::HerculesGraphics);
    EXPECT_TRUE(f.bios.hercules().graphics_shown());
    EXPECT_EQ(f.bios.hercules().mode_control(), 0x0A);
    f.screen.textmode();
    EXPECT_EQ(f.screen.state().mode, DisplayMode::Text);
    EXPECT_FALSE(f.bios.hercules().graphics_shown());
    EXPECT_EQ(f.bios.hercules().mode_control(), 0x28);
}

TEST(Screen, CharactersGoToTheStreamUnlessTheHerculesPageIsShown) {
    ScreenFixture vga;
    vga.screen.screenputchar('a');
    vga.screen.ginit(0x10);
    vga.screen.screenputchar('b');
    vga.screen.screenputchar(int8_t(0xC4));
    EXPECT_EQ(vga.streams.out_text(), "ab\xC4");
    EXPECT_EQ(vga.screen.state().mode, DisplayMode::BiosGraphics);

    ScreenFixture hgc(Adapter::Hercules);
    hgc.screen.screenputchar('a');
    hgc.screen.ginit(0);
    hgc.screen.screenputchar('b');
    EXPECT_EQ(hgc.streams.out_text(), "a");
    EXPECT_GT(hgc.hercules_lit(), 0);
}

TEST(Screen, HerculesCharacterCellIsEveryPixelOfTheGlyphRowsGoingUp) {
    ScreenFixture f(Adapter::Hercules);
    f.screen.ginit(0);
    for (uint32_t i = 0; i < hercules_card::kPageBytes; ++i)
        f.machine.memory().write8(kPage0Segment, uint16_t(i), 0xFF);
    f.screen.gotoxy(100, 50);
    f.screen.screenputchar('K');
    EXPECT_TRUE(f.cell_shows('K', 100, 50));
    // Nothing outside the cell changed.
    EXPECT_TRUE(f.hercules_pixel(99, 50) && f.hercules_pixel(108, 50) && f.hercules_pixel(100, 51) &&
                f.hercules_pixel(100, 42));
    EXPECT_EQ(f.screen.state().x, 108);
    EXPECT_EQ(f.screen.state().y, 50);
}

TEST(Screen, HerculesCursorAdvancesWrapsAndFeedsLines) {
    ScreenFixture f(Adapter::Hercules);
    f.screen.ginit(0);
    f.screen.clearscreen();
    EXPECT_EQ(f.cursor(), std::make_pair(0, 348));
    for (int i = 0; i < 89; ++i) f.screen.screenputchar('x');
    EXPECT_EQ(f.screen.wherex(), 712);
    f.screen.screenputchar('x');  // the 90th: the next cell would not fit
    EXPECT_EQ(f.cursor(), std::make_pair(0, 340));
    f.screen.screenputchar('y');  // the 91st, at x = 0 of the new line
    EXPECT_TRUE(f.cell_shows('y', 0, 340));
    // Control characters and bytes 80h-FFh take a cell, undrawn.
    const int lit = f.hercules_lit();
    f.screen.screenputchar(0x07);
    f.screen.screenputchar(int8_t(0xDB));
    f.screen.screenputchar(0x0D);
    EXPECT_EQ(f.screen.wherex(), 32);
    EXPECT_EQ(f.hercules_lit(), lit);
    // A line feed: x = 0 and 8 lower in y; below 0 it starts again at 348.
    f.screen.screenputchar('\n');
    EXPECT_EQ(f.cursor(), std::make_pair(0, 332));
    f.screen.gotoxy(40, 7);
    f.screen.screenputchar('\n');
    EXPECT_EQ(f.cursor(), std::make_pair(0, 348));
    // A character at y = 4 reaches y = -3; the rows off the page are not drawn.
    f.screen.gotoxy(0, 4);
    f.screen.screenputchar('M');
    EXPECT_EQ(f.streams.out_text(), "");
}

TEST(Screen, PlotInTextModeWritesPlusSignsInTheTextAttribute) {
    ScreenFixture f;
    f.screen.textback(1);
    f.screen.textcol(14);
    f.screen.pixels().line(0, 0, 3, 0, 12);
    for (int c = 0; c < 4; ++c) EXPECT_EQ(f.machine.memory().read16(0xB800, uint16_t(2 * c)), 0x1E2B) << c;
    EXPECT_EQ(f.machine.memory().read16(0xB800, 8), 0x0720);
    EXPECT_EQ(f.bios.data().cursor_column(0), 4);
}

TEST(Screen, PlotInBiosGraphicsWritesThePixelsColour) {
    ScreenFixture f;
    f.screen.ginit(0x10);
    f.screen.pixels().plot(30, 40, 0x10C);  // the low byte
    f.screen.pixels().line(0, 0, 5, 2, 9);
    EXPECT_EQ(f.bios.video().read_pixel(30, 40), 0x0C);
    EXPECT_EQ(f.bios.video().read_pixel(4, 2), 9);
    EXPECT_EQ(f.bios.video().read_pixel(4, 1), 0);
}

TEST(Screen, GinitKeepsTheGraphicsCursorAndTextmodeSetsBiosMode3) {
    ScreenFixture f;
    f.screen.ginit(0x10);
    f.screen.gotoxy(100, 200);
    f.screen.textmode();
    EXPECT_EQ(f.bios.data().video_mode(), 3);
    EXPECT_EQ(f.screen.state().mode, DisplayMode::Text);
    f.screen.ginit(0x10);
    EXPECT_EQ(f.screen.wherex(), 100);
    EXPECT_EQ(f.screen.wherey(), 200);
}

}  // namespace
}  // namespace display::testing
