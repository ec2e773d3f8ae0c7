// What a person sees of the PC in the terminal. In stream mode (standard
// output is no terminal, or the terminal front end is off) console text goes
// to the host's standard output and error as plain bytes. In terminal mode
// plain text goes out as it is until the program uses the screen; from then
// on the terminal's alternate screen shows the emulated screen: text as
// text, graphics as half blocks or sixel images, the mouse cursor where the
// program shows it; redrawn where it changed, and in full when the terminal
// is resized. The terminal is restored when the front end finishes (also on
// exit and on fatal signals).
#pragma once

#include <termios.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/video/display_settings.h"
#include "platform/video/half_blocks.h"
#include "platform/line_ends.h"
#include "platform/video/screen.h"

namespace platform::video {

class FrontEnd {
public:
    // terminal: use the terminal front end on out_fd (see wanted()).
    // host_line_ends: console text to a file or pipe ends its lines with LF
    // alone (LineEnds), not the DOS's CR LF.
    FrontEnd(bool terminal, int out_fd = 1, int err_fd = 2, int in_fd = 0,
             TerminalGraphics graphics = TerminalGraphics::Ask, bool host_line_ends = false);
    ~FrontEnd();
    FrontEnd(const FrontEnd&) = delete;
    FrontEnd& operator=(const FrontEnd&) = delete;

    // True when out_fd is a terminal and the setting does not turn it off.
    static bool wanted(const TerminalSetting& setting, int out_fd = 1);

    bool terminal() const { return terminal_; }
    bool screen_active() const { return screen_active_; }

    // Console text for DOS handle 1 or 2 (or teletype output). It goes out
    // while the screen is not shown; text for handle 2 that arrives while it
    // is shown is kept and written out once the terminal is restored, so an
    // error report is still there to read after the program. Raw text (a
    // device in raw mode) keeps its line ends. False when the host refused
    // the write (a closed pipe, a full disk).
    bool plain(int handle, const uint8_t* bytes, size_t n, bool raw = false);
    // Why the host first refused a write to standard output; "" while it
    // has taken every one.
    const std::string& output_error() const { return output_error_; }

    // The program uses the screen: in terminal mode switch to showing it.
    void enter_screen();
    // Draws the screen (terminal mode, after enter_screen) where it changed.
    void show(const ScreenView& view);

    // Where the screen is on the terminal, in cells: the text grid, or the
    // box the picture fills (for mapping mouse reports to the screen).
    const CellBox& shown_box() const { return box_; }
    // True once after the terminal was resized (its window-size signal).
    bool resized();

    // Input bytes that the front end read while asking the terminal
    // something (keys typed meanwhile) go here: the keyboard's feed.
    std::function<void(const uint8_t* bytes, size_t n)> other_input;

    // Input from the terminal without line editing or echo (terminal mode
    // and an interactive input only); mouse reports on or off.
    void raw_input();
    void mouse_reports(bool on);

    // Restores the terminal: normal screen, cursor, colours, input modes.
    void finish();

private:
    // False when the host refused the write; a refused write to standard
    // output is remembered (output_error).
    bool write_all(int fd, const std::string& s);
    void show_text(const ScreenView& view, bool redraw);
    void show_picture(const ScreenView& view, bool redraw);
    bool use_sixel(const Image& picture);
    void paint_sixel(const Image& picture, const MouseCursor& mouse, bool redraw);
    void paint_half_blocks(const Image& picture, const MouseCursor& mouse, bool redraw);

    bool terminal_;
    int out_fd_, err_fd_, in_fd_;
    TerminalGraphics graphics_;
    std::optional<bool> sixel_;  // the terminal's answer, once asked
    bool screen_active_ = false;
    bool mouse_on_ = false;
    std::optional<termios> saved_input_;
    TerminalSize size_;
    CellBox box_{0, 0, 80, 25};
    // What the terminal shows now: a text screen, or a picture (with the
    // mouse cursor where it was) drawn as sixel or half blocks.
    std::optional<TextScreen> drawn_;
    std::optional<Image> drawn_picture_;
    MouseCursor drawn_mouse_;
    bool drawn_as_sixel_ = false;
    Image drawn_sixel_;  // the sixel image as sent, pointer included
    HalfBlockPainter blocks_;
    std::string held_errors_;
    static constexpr size_t kHeldErrorsMax = 65536;
    // Line ends for standard output and error while they are files or pipes.
    bool translate_out_ = false, translate_err_ = false;
    LineEnds out_ends_, err_ends_;
    std::string output_error_;
};

}  // namespace platform::video
