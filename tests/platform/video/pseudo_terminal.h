// A pseudo-terminal for front-end tests: the front end writes to its
// terminal side, which has the size set here (cells and pixels), and the
// test reads what arrived from the other side.
#pragma once

#include <fcntl.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <string>

namespace platform::video::test {

class PseudoTerminal {
public:
    PseudoTerminal(int columns, int rows, int width_px, int height_px) {
        winsize ws = size(columns, rows, width_px, height_px);
        if (openpty(&master_, &terminal_, nullptr, nullptr, &ws) != 0) return;
        termios t{};
        tcgetattr(terminal_, &t);
        cfmakeraw(&t);
        tcsetattr(terminal_, TCSANOW, &t);
        fcntl(master_, F_SETFL, O_NONBLOCK);
    }
    ~PseudoTerminal() {
        close(terminal_);
        close(master_);
    }
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    int fd() const { return terminal_; }
    void resize(int columns, int rows, int width_px, int height_px) {
        winsize ws = size(columns, rows, width_px, height_px);
        ioctl(master_, TIOCSWINSZ, &ws);
    }
    // Bytes as the terminal would send them to the program (its answers, keys).
    void type(const std::string& bytes) { (void)!write(master_, bytes.data(), bytes.size()); }
    // What the terminal received since the last call.
    std::string drain() {
        std::string s;
        char buf[65536];
        for (ssize_t n; (n = read(master_, buf, sizeof buf)) > 0;) s.append(buf, size_t(n));
        return s;
    }

private:
    static winsize size(int columns, int rows, int width_px, int height_px) {
        winsize ws{};
        ws.ws_col = static_cast<unsigned short>(columns), ws.ws_row = static_cast<unsigned short>(rows);
        ws.ws_xpixel = static_cast<unsigned short>(width_px), ws.ws_ypixel = static_cast<unsigned short>(height_px);
        return ws;
    }
    int master_ = -1, terminal_ = -1;
};

}  // namespace platform::video::test
