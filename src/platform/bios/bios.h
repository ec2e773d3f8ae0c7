// The PC's BIOS and its devices as one object: the data area, the interrupt
// handlers in the F000 segment (INT 08h timer, 10h video, 11h equipment, 12h
// memory size, 16h keyboard, 1Ah clock, 33h mouse, and an IRET for every
// vector nobody else has set), the 8x8 font at F000:FA6E,
// the display adapter, and the console that DOS shares (keyboard input,
// screen output through the front end, a PNG snapshot at the end).
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/bios/console_ops.h"
#include "platform/bios/data_area.h"
#include "platform/bios/keyboard.h"
#include "platform/bios/mouse.h"
#include "platform/bios/timer.h"
#include "platform/bios/video_services.h"
#include "platform/console.h"
#include "platform/machine.h"
#include "platform/video/adapter.h"
#include "platform/video/display_settings.h"
#include "platform/video/front_end.h"
#include "platform/video/hercules.h"
#include "platform/video/vga.h"
#include "platform/video/window.h"

namespace platform::bios {

// Where the BIOS's entry points lie in its segment.
constexpr uint16_t kBiosSegment = 0xF000;
constexpr uint16_t kFontOffset = 0xFA6E;
namespace entry {
constexpr uint16_t kVideo = 0xE000;
constexpr uint16_t kEquipment = 0xE008;
constexpr uint16_t kMemorySize = 0xE010;
constexpr uint16_t kKeyboard = 0xE018;
constexpr uint16_t kClock = 0xE020;
constexpr uint16_t kMouse = 0xE028;
constexpr uint16_t kTimer = 0xE030;  // seven bytes: the host call, INT 1Ch, IRET
constexpr uint16_t kIdle = 0xE038;   // a lone IRET: INT 1Bh, 1Ch and every vector left unset
}  // namespace entry

struct BiosSettings {
    video::Adapter adapter = video::kBuiltAdapter;
    uint16_t memory_kb = 640;
    bool terminal = false;      // the terminal front end (else the plain stream)
    video::TerminalGraphics terminal_graphics = video::TerminalGraphics::Ask;
    video::Display display = video::Display::Terminal;  // or a window of its own
    std::string screenshot;     // PNG written at the end ("" for none)
    bool mouse = true;
    int in_fd = 0, out_fd = 1, err_fd = 2;  // the host's standard streams (-1 for none)
    // Console text to a host file or pipe ends its lines with LF alone
    // (else with the DOS's CR LF, byte for byte).
    bool host_line_ends = false;
};

class Bios {
public:
    Bios(Machine& machine, BiosSettings settings = {});
    ~Bios();
    Bios(const Bios&) = delete;
    Bios& operator=(const Bios&) = delete;

    // Fills the data area and the font, sets the vectors and starts the
    // display in its power-on text mode. Vectors still at 0000:0000 (none
    // of the DOS's) are pointed at an IRET, so no interrupt of a program
    // jumps into the vector table.
    void install();

    VideoServices& video() { return video_; }
    ConsoleOps& console_ops() { return console_ops_; }
    Keyboard& keyboard() { return keyboard_; }
    Mouse& mouse() { return mouse_; }
    video::Vga& vga() { return vga_; }
    video::Hercules& hercules() { return hercules_; }
    video::FrontEnd& front_end() { return front_end_; }
    // The window, while it is open (BRINDLE_DISPLAY=window and a display).
    video::Window* window() { return window_.get(); }
    DataArea& data() { return video_.data(); }

    // A person asked to stop the run: closed the window, or typed Ctrl-C or
    // Ctrl-Break in it. Called at a refresh point or in a keyboard wait, as
    // an interrupt from the keyboard arrives; it may end the current process
    // by throwing (a DOS terminate). Once the window is closed, keyboard
    // input has ended, so nothing waits for a key that cannot come.
    std::function<void()> on_interrupt;

    // What DOS reads for console input and writes for console output.
    ConsoleInput& console_input() { return keyboard_; }
    ConsoleOutput& console_output() { return console_; }

    // A refresh point: the clock ticks, a program's writes into text memory
    // are noticed, and the terminal shows changes (at most every few ms
    // unless forced). The PC calls it while 8086 code runs.
    void poll(bool force = false);

    // The program has ended: the snapshot is written and the terminal restored.
    // Returns false if the snapshot could not be written (message in `error`).
    bool finish(std::string* error = nullptr);

    // Ticks since midnight as INT 1Ah reports them; brings the data area's
    // count up to date and sets its midnight flag when the day rolled over.
    uint32_t update_ticks(bool fresh = true);

    // Teletype output as INT 10h/0Eh and the console do it: into the screen,
    // and out as plain bytes while the screen is not shown (raw: with the
    // line ends as they are). False when the host refused the bytes.
    bool console_write(int handle, const uint8_t* bytes, size_t n, bool raw = false);
    // Why the host first refused console text for standard output; "" while
    // it has taken all of it.
    const std::string& output_error() const { return front_end_.output_error(); }

private:
    class Console : public ConsoleOutput {
    public:
        explicit Console(Bios& bios) : bios_(bios) {}
        bool write(int handle, const uint8_t* bytes, size_t n, bool raw) override {
            return bios_.console_write(handle, bytes, n, raw);
        }
        void flush() override { bios_.poll(true); }

    private:
        Bios& bios_;
    };

    void screen_used();
    // The screen with the mouse cursor where the program shows it.
    video::ScreenView screen_view();
    // Keys, mouse and closing from the window, waiting at most wait_ms.
    void take_window_input(int wait_ms);
    void request_interrupt();
    // Whether the screen is to be drawn now (forced, or its time has come;
    // notes when drawing began), and that it was (sets the next time).
    bool show_due(bool force);
    void shown();
    void after_mode_change();
    uint16_t cursor_word();
    // The text page, cursor and page as the console last left them.
    void remember_screen();
    // True when the screen differs from what the console last left.
    bool changed_behind_the_console();
    bool console_write(int handle, const uint8_t* bytes, size_t n, uint8_t color, bool raw);
    void video_interrupt();

    Machine& machine_;
    BiosSettings settings_;
    std::unique_ptr<video::Window> window_;  // before the keyboard and front end, which depend on it
    video::Vga vga_;
    video::Hercules hercules_;
    VideoServices video_;
    ConsoleOps console_ops_;
    Mouse mouse_;
    Keyboard keyboard_;
    Timer timer_;
    video::FrontEnd front_end_;
    Console console_{*this};
    std::vector<uint8_t> shadow_;  // the text page as the console last left it
    uint16_t shadow_cursor_ = 0;
    uint8_t shadow_page_ = 0;
    std::vector<uint8_t> scratch_;
    uint8_t last_mode_ = 0xFF;
    int32_t tick_offset_ = 0;      // set by INT 1Ah function 1
    std::chrono::steady_clock::time_point next_show_{}, show_started_{};  // see show_due
    std::chrono::steady_clock::time_point last_clock_read_{};
    bool clock_read_once_ = false;
    bool finished_ = false;
    bool interrupting_ = false;  // on_interrupt is running
};

}  // namespace platform::bios
