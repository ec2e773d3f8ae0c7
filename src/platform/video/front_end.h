// What a person sees of the PC. In stream mode (standard output is no
// terminal, or the terminal front end is off) console text goes to the host's
// standard output and error as plain bytes. In terminal mode plain text goes
// out as it is until the program uses the screen; from then on the terminal's
// alternate screen shows the emulated text screen, redrawn where it changed,
// and the terminal is restored when the front end finishes (also on exit and
// on fatal signals).
#pragma once

#include <termios.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/video/screen.h"

namespace platform::video {

class FrontEnd {
public:
    // terminal: use the terminal front end on out_fd (see wanted()).
    FrontEnd(bool terminal, int out_fd = 1, int err_fd = 2, int in_fd = 0);
    ~FrontEnd();
    FrontEnd(const FrontEnd&) = delete;
    FrontEnd& operator=(const FrontEnd&) = delete;

    // True when out_fd is a terminal, where the front end can show the screen.
    static bool wanted(int out_fd = 1);

    bool terminal() const { return terminal_; }
    bool screen_active() const { return screen_active_; }

    // Console text for DOS handle 1 or 2 (or teletype output). It goes out
    // while the screen is not shown; text for handle 2 that arrives while it
    // is shown is kept and written out once the terminal is restored, so an
    // error report is still there to read after the program.
    void plain(int handle, const uint8_t* bytes, size_t n);

    // The program uses the screen: in terminal mode switch to showing it.
    void enter_screen();
    // Draws the screen (terminal mode, after enter_screen) where it changed.
    void show(const ScreenView& view);

    // Input from the terminal without line editing or echo (terminal mode
    // and an interactive input only); mouse reports on or off.
    void raw_input();
    void mouse_reports(bool on);

    // Restores the terminal: normal screen, cursor, colours, input modes.
    void finish();

private:
    void write_all(int fd, const std::string& s);

    bool terminal_;
    int out_fd_, err_fd_, in_fd_;
    bool screen_active_ = false;
    bool mouse_on_ = false;
    std::optional<termios> saved_input_;
    std::optional<TextScreen> drawn_;
    std::string drawn_description_;
    std::string held_errors_;
    static constexpr size_t kHeldErrorsMax = 65536;
};

}  // namespace platform::video
