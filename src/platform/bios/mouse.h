// The mouse driver (INT 33h): reset and status, show and hide the cursor,
// position and buttons, set position, press and release counts, ranges.
// Its pointing device is the terminal's mouse reports or, in tests, the C++
// calls move_to and set_buttons.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/cpu/cpu.h"

namespace platform::bios {

constexpr uint16_t kMouseLeft = 1, kMouseRight = 2, kMouseMiddle = 4;

class Mouse {
public:
    explicit Mouse(bool present = true) : present_(present) {}

    // The pointing device.
    void move_to(int x, int y);
    void set_buttons(uint16_t buttons);
    // A terminal report (SGR mode): button code, 1-based cell column and row, press or release.
    void terminal_report(int code, int column, int row, bool press);
    // The pointer over pixel (x, y) of a picture, width x height, that shows
    // the whole screen (the window's).
    void move_within(int x, int y, int width, int height);

    // The screen the driver works in (its coordinate space for the terminal
    // grid and its default ranges), set at each mode change.
    void set_screen(int width, int height, int columns, int rows);
    // The cells of the terminal that show the screen (0-based left and top
    // cell, columns and rows); set_screen makes it the whole text grid.
    void set_terminal_area(int left, int top, int columns, int rows);
    int screen_width() const { return screen_w_; }
    int screen_height() const { return screen_h_; }

    void interrupt(cpu::Cpu& cpu);

    bool visible() const { return cursor_level_ >= 0; }
    int x() const { return x_; }
    int y() const { return y_; }
    uint16_t buttons() const { return buttons_; }

    // Called by each reset, so the terminal starts sending reports.
    std::function<void()> on_reset;

private:
    void reset();
    void clamp();

    bool present_;
    int x_ = 0, y_ = 0;
    uint16_t buttons_ = 0;
    int cursor_level_ = -1;  // shown at 0 and above
    int min_x_ = 0, max_x_ = 639, min_y_ = 0, max_y_ = 199;
    int screen_w_ = 640, screen_h_ = 200, columns_ = 80, rows_ = 25, left_ = 0, top_ = 0;
    uint16_t presses_[3] = {}, releases_[3] = {};
    int press_x_[3] = {}, press_y_[3] = {}, release_x_[3] = {}, release_y_[3] = {};
};

}  // namespace platform::bios
