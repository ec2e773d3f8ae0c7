// A PC with either adapter and its BIOS (no host input or output), a
// standard output stream over recording handles, and the screen over them.
#pragma once

#include <gtest/gtest.h>

#include <utility>

#include "display/screen.h"
#include "platform/bios/bios.h"
#include "platform/bios/bios_fixture.h"
#include "platform/machine.h"
#include "platform/video/font.h"
#include "platform/video/hercules.h"
#include "support/recording_streams.h"

namespace display::testing {

using platform::video::Adapter;

struct ScreenFixture {
    explicit ScreenFixture(Adapter adapter = Adapter::Vga)
        : bios(machine, platform::bios::quiet_settings(adapter)),
          screen(machine, bios.video(), bios.console_ops(), streams.out) {
        bios.install();
    }

    // A pixel of the Hercules graphics page.
    bool hercules_pixel(int x, int y) {
        const uint8_t b = machine.memory().read8(platform::video::hgc::kPage0Segment,
                                                 platform::video::hgc::pixel_offset(x, y));
        return (b >> (7 - (x & 7))) & 1;
    }
    // The Hercules page shows glyph row r of `c` at (x, y - r), every
    // pixel of the cell.
    bool cell_shows(char c, int x, int y) {
        for (int r = 0; r < 8; ++r)
            for (int k = 0; k < 8; ++k)
                if (hercules_pixel(x + k, y - r) != bool((platform::video::kFont8x8[c * 8 + r] >> (7 - k)) & 1))
                    return false;
        return true;
    }
    // Lit pixels of the Hercules page.
    int hercules_lit() {
        int n = 0;
        for (uint32_t i = 0; i < hercules_card::kPageBytes; ++i)
            n += __builtin_popcount(machine.memory().read8(hercules_card::kPageSegment, uint16_t(i)));
        return n;
    }

    // The graphics cursor (or the text cursor in text mode).
    std::pair<int, int> cursor() const { return {screen.wherex(), screen.wherey()}; }

    platform::Machine machine;
    platform::bios::Bios bios;
    test_support::RecordingStreams streams;
    Screen screen;
};

}  // namespace display::testing
