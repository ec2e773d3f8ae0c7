// The Hercules card's registers and its interleaved graphics page.
#include "platform/video/hercules.h"

#include <gtest/gtest.h>

#include "platform/video/render.h"

namespace platform::video {
namespace {

TEST(Hercules, PortsHoldTheirValues) {
    PortBus ports;
    Hercules card;
    card.attach(ports);
    ports.out8(0x3BF, 0x01);
    ports.out8(0x3B8, 0x0A);
    // One value for each CRTC register, 0 to 11, in index order.
    const uint8_t table[12] = {0x35, 0x2D, 0x2E, 0x07, 0x5B, 0x02, 0x57, 0x57, 0x02, 0x03, 0x00, 0x00};
    for (uint8_t i = 0; i < 12; ++i) {
        // The index port selects the register that the next data write fills, so it has to be
        // written first.
        ports.out8(0x3B4, i);
        ports.out8(0x3B5, table[i]);
    }
    EXPECT_EQ(card.config(), 0x01);
    EXPECT_EQ(card.mode_control(), 0x0A);
    for (uint8_t i = 0; i < 12; ++i) EXPECT_EQ(card.crtc(i), table[i]) << int(i);
    // The loop left index 11 selected, so register 6 is selected again before its value is read
    // back.
    ports.out8(0x3B4, 6);
    EXPECT_EQ(ports.in8(0x3B5), 0x57);
    EXPECT_TRUE(card.graphics_shown());
    EXPECT_TRUE(card.display_on());
}

// Bit 0 of the configuration allows graphics and bit 1 allows page 1. A mode write asks for them
// with bits 1 and 7, so 8Ah under configuration 01h shows graphics but stays at B000h.
TEST(Hercules, ConfigurationSwitchGatesGraphicsAndPageOne) {
    struct Case {
        uint8_t config, mode;
        bool graphics;
        uint16_t segment;
    } cases[] = {
        {0x00, 0x0A, false, 0xB000},  // graphics not allowed
        {0x01, 0x0A, true, 0xB000},
        {0x01, 0x8A, true, 0xB000},   // page 1 asked for, not allowed
        {0x03, 0x8A, true, 0xB800},
        {0x03, 0x28, false, 0xB000},  // text
    };
    for (const Case& c : cases) {
        // A new card for each case, so no earlier configuration carries over.
        Hercules card;
        card.out8(0x3BF, c.config);
        card.out8(0x3B8, c.mode);
        EXPECT_EQ(card.graphics_shown(), c.graphics) << int(c.config) << " " << int(c.mode);
        EXPECT_EQ(card.shown_segment(), c.segment) << int(c.config) << " " << int(c.mode);
    }
}

TEST(Hercules, PixelOffsetsInterleaveFourBanks) {
    EXPECT_EQ(hgc::pixel_offset(0, 0), 0x0000);
    EXPECT_EQ(hgc::pixel_offset(9, 1), 0x2001);
    EXPECT_EQ(hgc::pixel_offset(719, 347), 0x7E95);
    EXPECT_EQ(hgc::pixel_offset(8, 4), 90 + 1);
}

TEST(Hercules, RenderedPageShowsLitPixels) {
    Memory memory;
    memory.write8(0xB000, 0x0000, 0x80);  // (0,0)
    memory.write8(0xB000, 0x7E95, 0x01);  // (719,347)
    // The leftmost pixel is the high bit, so x = 9 is bit 80h >> 1 of byte 1.
    memory.write8(0xB800, 0x2001, 0x40);  // (9,1) on page 1
    Image page0 = render_hercules(memory, 0xB000);
    ASSERT_EQ(page0.width, 720);
    ASSERT_EQ(page0.height, 348);
    const Rgb8 white{255, 255, 255}, black{0, 0, 0};
    EXPECT_EQ(page0.at(0, 0), white);
    EXPECT_EQ(page0.at(1, 0), black);
    EXPECT_EQ(page0.at(719, 347), white);
    // The pixel set on page 1 must not show on page 0.
    EXPECT_EQ(page0.at(9, 1), black);
    EXPECT_EQ(render_hercules(memory, 0xB800).at(9, 1), white);
}

}  // namespace
}  // namespace platform::video
