// The console operations of the platform's C library over this PC's BIOS:
// a text window, a current text attribute, clear the window, insert and
// delete a line at the cursor row, and single-character output that moves
// the cursor and scrolls the window. Coordinates count from 0.
#pragma once

#include <cstdint>

#include "platform/bios/video_services.h"

namespace platform::bios {

struct TextWindow {
    uint8_t left = 0, top = 0, right = 79, bottom = 24;
};

class ConsoleOps {
public:
    explicit ConsoleOps(VideoServices& video) : video_(video) {}

    // The state at start: the whole screen as the window, the attribute of
    // the cell under the cursor with its blink bit cleared.
    void start();

    uint8_t attribute() const { return attribute_; }
    void set_attribute(uint8_t a) { attribute_ = a; }
    const TextWindow& window() const { return window_; }
    void set_window(TextWindow w) { window_ = w; }

    // Fills the window with spaces in the attribute; cursor to its top-left.
    void clear();
    // A blank line at the cursor's row, the rows below moving down (the
    // window's bottom row is lost); or the cursor's row removed, the rows
    // below moving up and a blank bottom row.
    void insert_line();
    void delete_line();
    // One character at the cursor in the attribute, the cursor moving on;
    // CR, LF, BS and BEL act on the cursor; the window scrolls at its bottom.
    void put_char(uint8_t ch);

private:
    uint8_t page() { return video_.data().active_page(); }

    VideoServices& video_;
    TextWindow window_;
    uint8_t attribute_ = 0x07;
};

}  // namespace platform::bios
