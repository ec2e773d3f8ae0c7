// The mouse driver.
#include "platform/bios/mouse.h"

#include <algorithm>

namespace platform::bios {

// std::clamp needs each lower limit at or below its upper one, which is why functions 07h and 08h
// order their limits before they store them.
void Mouse::clamp() {
    x_ = std::clamp(x_, min_x_, max_x_);
    y_ = std::clamp(y_, min_y_, max_y_);
}

void Mouse::move_to(int x, int y) {
    x_ = x, y_ = y;
    clamp();
}

// Counts changes, not states: a button held over two calls counts once. Index 0 is left, 1 right
// and 2 middle, as in the bits, and the position kept is the current one, so the pointer must be
// moved first.
void Mouse::set_buttons(uint16_t b) {
    for (int i = 0; i < 3; ++i) {
        const bool was = (buttons_ >> i) & 1, now = (b >> i) & 1;
        if (now && !was) ++presses_[i], press_x_[i] = x_, press_y_[i] = y_;
        if (was && !now) ++releases_[i], release_x_[i] = x_, release_y_[i] = y_;
    }
    buttons_ = b & 7;
}

// With a 640-unit screen on 80 columns from cell 0, column 11 becomes (11 - 1) * 640 / 80 = 80.
// The move comes before the buttons, so a press is recorded where it happened.
void Mouse::terminal_report(int code, int column, int row, bool press) {
    // Cell to driver coordinates: text cells are 8 by 8 units, graphics
    // screens spread the cells that show them over their pixels.
    move_to((column - 1 - left_) * screen_w_ / columns_, (row - 1 - top_) * screen_h_ / rows_);
    if (code & 64) return;  // wheel
    if (code & 32) return;  // motion: the position is all it brings
    // Reports number the buttons left, middle, right, while the driver's bits run left, right,
    // middle.
    static constexpr uint16_t kBit[3] = {kMouseLeft, kMouseMiddle, kMouseRight};
    const int b = code & 3;
    if (b == 3) return;
    set_buttons(press ? uint16_t(buttons_ | kBit[b]) : uint16_t(buttons_ & ~kBit[b]));
}

// The middle of a 320-pixel picture, x = 160, becomes 160 * 640 / 320 = 320 on a 640-unit screen.
void Mouse::move_within(int x, int y, int width, int height) {
    if (width <= 0 || height <= 0) return;
    move_to(x * screen_w_ / width, y * screen_h_ / height);
}

// At least one column and row, because terminal_report divides by both.
void Mouse::set_terminal_area(int left, int top, int columns, int rows) {
    left_ = left, top_ = top, columns_ = std::max(1, columns), rows_ = std::max(1, rows);
}

void Mouse::set_screen(int width, int height, int columns, int rows) {
    screen_w_ = width, screen_h_ = height, columns_ = columns, rows_ = rows, left_ = top_ = 0;
    min_x_ = 0, max_x_ = width - 1, min_y_ = 0, max_y_ = height - 1;
    clamp();
}

void Mouse::reset() {
    cursor_level_ = -1;
    min_x_ = 0, max_x_ = screen_w_ - 1, min_y_ = 0, max_y_ = screen_h_ - 1;
    x_ = screen_w_ / 2, y_ = screen_h_ / 2;
    for (int i = 0; i < 3; ++i) presses_[i] = releases_[i] = 0;
    if (on_reset) on_reset();
}

void Mouse::interrupt(cpu::Cpu& cpu) {
    if (!present_) {
        // AX 0 from the reset call tells a program that there is no mouse; other calls leave the
        // registers alone.
        if (cpu.ax() == 0) cpu.set(cpu::AX, 0);
        return;
    }
    const int button = std::min<int>(cpu.bx(), 2);
    switch (cpu.ax()) {
        case 0x00:
            reset();
            cpu.set(cpu::AX, 0xFFFF);
            cpu.set(cpu::BX, 3);
            break;
        case 0x01:
            // Shows never raise the level above 0, but hides add up: after two hides it takes two
            // shows to bring the cursor back.
            if (cursor_level_ < 0) ++cursor_level_;
            break;
        case 0x02: --cursor_level_; break;
        case 0x03:
            cpu.set(cpu::BX, buttons_);
            cpu.set(cpu::CX, uint16_t(x_));
            cpu.set(cpu::DX, uint16_t(y_));
            break;
        case 0x04: move_to(int16_t(cpu.cx()), int16_t(cpu.dx())); break;
        case 0x05:
        case 0x06: {
            // Taken before AX is overwritten with the button state.
            const bool press = cpu.ax() == 5;
            cpu.set(cpu::AX, buttons_);
            cpu.set(cpu::BX, press ? presses_[button] : releases_[button]);
            cpu.set(cpu::CX, uint16_t(press ? press_x_[button] : release_x_[button]));
            cpu.set(cpu::DX, uint16_t(press ? press_y_[button] : release_y_[button]));
            (press ? presses_ : releases_)[button] = 0;
            break;
        }
        case 0x07:
        case 0x08: {
            int lo = int16_t(cpu.cx()), hi = int16_t(cpu.dx());
            if (lo > hi) std::swap(lo, hi);
            (cpu.ax() == 7 ? min_x_ : min_y_) = lo;
            (cpu.ax() == 7 ? max_x_ : max_y_) = hi;
            // A pointer outside the new range moves to its edge at once.
            clamp();
            break;
        }
        default: break;
    }
}

}  // namespace platform::bios
