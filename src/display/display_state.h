// The display state: which mode the screen is in, which adapter the PC
// carries, and the graphics cursor; and the size of each adapter's
// graphics screen. Nothing outside the run-time system's C++ code sees
// these words, so they are plain members. They live as long as the host:
// no program start or end resets them, so a program that ends in graphics
// mode leaves the next one in graphics mode.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace display {

enum class DisplayMode : int16_t {
    HerculesGraphics = 0,
    BiosGraphics = 1,  // the EGA/VGA through the BIOS video services
    Text = 2,
};

enum class DisplayAdapter : int16_t {
    Hercules = 0,
    EgaVga = 1,
};

struct ScreenSize {
    int16_t width, height;  // pixels
};

// Indexed by the adapter. A third row (80 by 24) follows and is never
// selected; the EGA/VGA row is BIOS video mode 10h.
inline constexpr std::array<ScreenSize, 3> kScreenSizes = {{{720, 348}, {640, 350}, {80, 24}}};

struct DisplayState {
    DisplayMode mode = DisplayMode::Text;
    DisplayAdapter adapter = DisplayAdapter::EgaVga;  // fixed while the system runs
    // The graphics cursor, in pixels; y counts down from the screen height
    // as lines of characters are drawn on the Hercules page.
    int16_t x = 0;
    int16_t y = 0;

    const ScreenSize& size() const { return kScreenSizes[size_t(adapter)]; }
    // The adapter's own graphics mode, the one `_ginit` selects.
    DisplayMode graphics_mode() const { return DisplayMode(int16_t(adapter)); }
};

}  // namespace display
