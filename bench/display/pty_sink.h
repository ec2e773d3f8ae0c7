// A pseudo-terminal for the display benchmarks: the front end writes to
// its terminal side, sized as asked (cells and pixels), and a thread reads
// and drops everything from the other side, as a fast terminal would.
#pragma once

#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cstddef>
#include <thread>

class PtySink {
public:
    PtySink(int columns, int rows, int width_px = 0, int height_px = 0) {
        winsize ws{};
        ws.ws_col = static_cast<unsigned short>(columns);
        ws.ws_row = static_cast<unsigned short>(rows);
        ws.ws_xpixel = static_cast<unsigned short>(width_px);
        ws.ws_ypixel = static_cast<unsigned short>(height_px);
        if (openpty(&master_, &terminal_, nullptr, nullptr, &ws) != 0) return;
        termios t{};
        tcgetattr(terminal_, &t);
        cfmakeraw(&t);  // bytes as they are, as the front end's output to a terminal
        tcsetattr(terminal_, TCSANOW, &t);
        reader_ = std::thread([this] {
            char buf[65536];
            for (ssize_t n; (n = ::read(master_, buf, sizeof buf)) > 0;) bytes_ += size_t(n);
        });
    }
    ~PtySink() {
        if (terminal_ >= 0) ::close(terminal_);
        if (reader_.joinable()) reader_.join();
        if (master_ >= 0) ::close(master_);
    }
    PtySink(const PtySink&) = delete;
    PtySink& operator=(const PtySink&) = delete;

    int fd() const { return terminal_; }
    size_t bytes() const { return bytes_; }

private:
    int master_ = -1, terminal_ = -1;
    std::atomic<size_t> bytes_{0};
    std::thread reader_;
};
