// The console library's operations.
#include "platform/bios/console_ops.h"

#include <algorithm>

namespace platform::bios {

void ConsoleOps::start() {
    const DataArea& d = video_.data();
    window_ = {0, 0, uint8_t(d.columns() - 1), uint8_t(d.rows() - 1)};
    // The attribute is the cell's high byte: 0x8720 gives 0x87, and the mask leaves 0x07.
    attribute_ = uint8_t((video_.read_cell(d.active_page()) >> 8) & 0x7F);
}

void ConsoleOps::clear() {
    // A count of 0 blanks the whole rectangle instead of moving rows.
    video_.scroll(0, window_.top, window_.left, window_.bottom, window_.right, attribute_);
    video_.set_cursor(page(), window_.top, window_.left);
}

void ConsoleOps::insert_line() {
    // A cursor above the window counts as on its top row, so rows outside stay untouched: row 2
    // with top 5 gives 5.
    const uint8_t row = std::max(video_.data().cursor_row(page()), window_.top);
    video_.scroll(-1, row, window_.left, window_.bottom, window_.right, attribute_);
}

void ConsoleOps::delete_line() {
    const uint8_t row = std::max(video_.data().cursor_row(page()), window_.top);
    video_.scroll(1, row, window_.left, window_.bottom, window_.right, attribute_);
}

void ConsoleOps::put_char(uint8_t ch) {
    const uint8_t p = page();
    int col = video_.data().cursor_column(p), row = video_.data().cursor_row(p);
    switch (ch) {
        case 0x07: return;
        case 0x08:
            if (col > window_.left) --col;
            break;
        case 0x0D: col = window_.left; break;
        case 0x0A: ++row; break;
        default:
            video_.write_cells(p, ch, attribute_, 1, false);
            if (++col > window_.right) col = window_.left, ++row;
            break;
    }
    // Line feed and wrap both end here. In a full 80 x 25 window, a character at column 79 of row
    // 24 makes column 0, row 25; the window scrolls once and the cursor stays on row 24.
    if (row > window_.bottom) {
        video_.scroll(1, window_.top, window_.left, window_.bottom, window_.right, attribute_);
        row = window_.bottom;
    }
    video_.set_cursor(p, uint8_t(row), uint8_t(col));
}

}  // namespace platform::bios
