// The console front ends: plain stream, and the terminal screen.
#include "platform/video/front_end.h"

#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include "platform/video/terminal_painter.h"

namespace platform::video {
namespace {

constexpr char kEnterScreen[] = "\x1b[?1049h\x1b[H\x1b[2J";
constexpr char kLeaveScreen[] = "\x1b[0m\x1b[?25h\x1b[?1049l";
constexpr char kMouseOn[] = "\x1b[?1002h\x1b[?1006h";
constexpr char kMouseOff[] = "\x1b[?1006l\x1b[?1002l";

// The terminal is the process's own: what must be undone if the process
// ends without the front end's finish (exit() elsewhere, a fatal signal)
// is kept where the handlers can reach it. Only the front end that changed
// the terminal registers itself.
struct Restore {
    int out_fd = -1;
    int in_fd = -1;
    bool leave_screen = false;
    bool mouse = false;
    bool have_termios = false;
    termios input{};
};
Restore g_restore;
bool g_handlers_installed = false;

void restore_terminal() {
    if (g_restore.mouse && g_restore.out_fd >= 0)
        (void)!::write(g_restore.out_fd, kMouseOff, sizeof kMouseOff - 1);
    if (g_restore.leave_screen && g_restore.out_fd >= 0)
        (void)!::write(g_restore.out_fd, kLeaveScreen, sizeof kLeaveScreen - 1);
    if (g_restore.have_termios) tcsetattr(g_restore.in_fd, TCSANOW, &g_restore.input);
    g_restore = Restore{};
}

void on_fatal_signal(int sig) {
    restore_terminal();
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

void install_handlers() {
    if (g_handlers_installed) return;
    g_handlers_installed = true;
    std::atexit(restore_terminal);
    for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGSEGV, SIGABRT, SIGBUS, SIGFPE})
        std::signal(sig, on_fatal_signal);
}

}  // namespace

FrontEnd::FrontEnd(bool terminal, int out_fd, int err_fd, int in_fd)
    : terminal_(terminal), out_fd_(out_fd), err_fd_(err_fd), in_fd_(in_fd) {}

FrontEnd::~FrontEnd() { finish(); }

bool FrontEnd::wanted(int out_fd) { return isatty(out_fd) == 1; }

void FrontEnd::write_all(int fd, const std::string& s) {
    size_t done = 0;
    while (done < s.size()) {
        ssize_t n = ::write(fd, s.data() + done, s.size() - done);
        if (n <= 0) return;  // the host's output is gone; nothing sensible remains
        done += size_t(n);
    }
}

void FrontEnd::plain(int handle, const uint8_t* bytes, size_t n) {
    if (screen_active_) {
        if (handle == 2 && held_errors_.size() < kHeldErrorsMax)
            held_errors_.append(reinterpret_cast<const char*>(bytes), std::min(n, kHeldErrorsMax - held_errors_.size()));
        return;
    }
    write_all(handle == 2 ? err_fd_ : out_fd_, std::string(reinterpret_cast<const char*>(bytes), n));
}

void FrontEnd::enter_screen() {
    if (!terminal_ || screen_active_) return;
    screen_active_ = true;
    install_handlers();
    g_restore.out_fd = out_fd_;
    g_restore.leave_screen = true;
    write_all(out_fd_, kEnterScreen);
    drawn_.reset();
}

void FrontEnd::show(const ScreenView& view) {
    if (!screen_active_) return;
    if (view.graphics) {
        if (drawn_description_ != view.description || drawn_) {
            write_all(out_fd_, "\x1b[0m\x1b[?25l\x1b[H\x1b[2J" + view.description + "\r\n");
            drawn_description_ = view.description;
            drawn_.reset();
        }
        return;
    }
    drawn_description_.clear();
    write_all(out_fd_, paint(drawn_ ? &*drawn_ : nullptr, view.text));
    drawn_ = view.text;
}

void FrontEnd::raw_input() {
    if (!terminal_ || saved_input_ || !isatty(in_fd_)) return;
    termios t{};
    if (tcgetattr(in_fd_, &t) != 0) return;
    saved_input_ = t;
    install_handlers();
    g_restore.in_fd = in_fd_;
    g_restore.input = t;
    g_restore.have_termios = true;
    // Bytes as typed, no echo; signals stay on so Ctrl-C still ends brindle.
    t.c_lflag &= tcflag_t(~(ICANON | ECHO | IEXTEN));
    t.c_iflag &= tcflag_t(~(ICRNL | IXON));
    t.c_cc[VMIN] = 1;
    t.c_cc[VTIME] = 0;
    tcsetattr(in_fd_, TCSANOW, &t);
}

void FrontEnd::mouse_reports(bool on) {
    if (!terminal_ || on == mouse_on_) return;
    mouse_on_ = on;
    install_handlers();
    g_restore.out_fd = out_fd_;
    g_restore.mouse = on;
    write_all(out_fd_, on ? kMouseOn : kMouseOff);
}

void FrontEnd::finish() {
    if (mouse_on_) write_all(out_fd_, kMouseOff);
    if (screen_active_) write_all(out_fd_, kLeaveScreen);
    if (!held_errors_.empty()) write_all(err_fd_, held_errors_);
    held_errors_.clear();
    if (saved_input_) tcsetattr(in_fd_, TCSANOW, &*saved_input_);
    if (mouse_on_ || screen_active_ || saved_input_) g_restore = Restore{};
    mouse_on_ = false;
    screen_active_ = false;
    saved_input_.reset();
    drawn_.reset();
}

}  // namespace platform::video
