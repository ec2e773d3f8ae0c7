// The screen in a window on the desktop (SDL2): the picture at its own
// resolution scaled by the largest whole factor that fits the desktop, text
// modes drawn with the font and their cursor, the mouse cursor where the
// program shows it. Keys, the mouse and the closing of the window come back
// as input for the keyboard, the mouse driver and the run.
//
// The window lives on a thread of its own: handing it a picture costs the
// PC a copy, and the window draws it (scaling, sending it to the display,
// waiting for the display) while the 8086 code runs on. Only that thread
// calls SDL.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/video/screen.h"

namespace platform::video {

struct WindowInput {
    enum class Kind : uint8_t {
        Key,        // scan, character, alt: as PcKey (window_keys.h) gives them
        Pointer,    // the mouse at pixel (x, y) of a picture width x height, buttons held
        Interrupt,  // Ctrl-C or Ctrl-Break typed in the window
        Closed,     // the window was closed
    };
    Kind kind = Kind::Key;
    uint8_t scan = 0, character = 0;
    bool alt = false;
    int x = 0, y = 0, width = 0, height = 0;
    uint16_t buttons = 0;  // left 1, right 2, middle 4
};

class Window {
public:
    // Opens the window; nullptr, and the reason in `error`, where there is
    // no display to open it on.
    static std::unique_ptr<Window> open(std::string& error);
    ~Window();  // closes it
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Shows the screen as it is now (nothing is done when it did not change).
    void show(const ScreenView& view);

    // What the person did since the last call, waiting up to wait_ms for
    // it; at most one change of the mouse buttons a call, so that a program
    // that polls the buttons between calls sees even a quick click.
    std::vector<WindowInput> take_input(int wait_ms = 0);
    bool input_waiting() const { return input_waiting_.load(std::memory_order_relaxed); }

    // Pictures handed to the window and drawn by it so far, and the time its
    // thread took to draw them; the whole factor of the last one drawn.
    // Waits (at most timeout_ms) until the window has drawn all it was
    // handed; false on time-out. For tests and benchmarks.
    uint64_t handed() const;
    uint64_t drawn() const;
    std::chrono::nanoseconds drawing_time() const;
    int scale() const { return scale_.load(); }
    bool wait_drawn(int timeout_ms);

private:
    Window() = default;
    void run();  // the window's thread
    void push_input(const WindowInput& in);

    std::thread thread_;
    std::atomic<bool> stop_{false};

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    // Start-up: the thread's verdict ("" when the window is open).
    bool started_ = false;
    std::string start_error_;
    // From the PC to the window.
    std::optional<Image> waiting_;
    bool hide_desktop_cursor_ = false;
    uint64_t handed_ = 0, drawn_ = 0;
    std::chrono::nanoseconds drawing_{0};
    // From the window to the PC.
    std::vector<WindowInput> input_;
    uint16_t buttons_taken_ = 0;  // as the last input taken left them
    std::atomic<bool> input_waiting_{false};
    std::atomic<int> scale_{1};

    // The PC's side: what was handed last, to hand over only changes.
    std::optional<ScreenView> last_;
};

}  // namespace platform::video
