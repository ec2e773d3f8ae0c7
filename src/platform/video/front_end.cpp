// The console front ends: plain stream, and the terminal screen.
#include "platform/video/front_end.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include "platform/host_signals.h"
#include "platform/video/area_scale.h"
#include "platform/video/mouse_pointer.h"
#include "platform/video/sixel.h"
#include "platform/video/terminal_painter.h"
#include "platform/video/terminal_query.h"

namespace platform::video {
namespace {

constexpr char kEnterScreen[] = "\x1b[?1049h\x1b[H\x1b[2J";
constexpr char kLeaveScreen[] = "\x1b[0m\x1b[?25h\x1b[?1049l";
// Every motion is reported (1003), so the mouse cursor follows the mouse
// also while no button is held; SGR coordinates (1006).
constexpr char kMouseOn[] = "\x1b[?1003h\x1b[?1006h";
constexpr char kMouseOff[] = "\x1b[?1006l\x1b[?1003l";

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

// Set by the window-size signal: the next refresh point draws at once (and
// in full, as the terminal's size differs from the one drawn for).
volatile std::sig_atomic_t g_resized = 0;
void on_resize(int) { g_resized = 1; }

void install_handlers() {
    if (g_handlers_installed) return;
    g_handlers_installed = true;
    std::atexit(restore_terminal);
    // SIGINT, SIGTERM and SIGHUP end the run in order (host_signals); a
    // second one ends it at once, after this restore. Every other signal
    // that ends the process leaves the terminal as it found it too.
    host_signals::set_restore(restore_terminal);
    for (int sig : {SIGQUIT, SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGUSR1, SIGUSR2, SIGALRM, SIGXCPU,
                    SIGXFSZ, SIGVTALRM, SIGPROF})
        std::signal(sig, on_fatal_signal);
    // Without the host's stop handlers (a PC used on its own) the stop
    // signals restore the terminal and end the process as well.
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction current {};
        sigaction(sig, nullptr, &current);
        if (current.sa_handler == SIG_DFL) std::signal(sig, on_fatal_signal);
    }
    // The resize signal also ends the keyboard's wait (poll returns EINTR),
    // so a resized terminal is drawn again while the program waits for a key.
    struct sigaction resize {};
    resize.sa_handler = on_resize;
    sigemptyset(&resize.sa_mask);
    resize.sa_flags = SA_RESTART;
    sigaction(SIGWINCH, &resize, nullptr);
}

}  // namespace

FrontEnd::FrontEnd(bool terminal, int out_fd, int err_fd, int in_fd, TerminalGraphics graphics,
                   bool host_line_ends)
    : terminal_(terminal), out_fd_(out_fd), err_fd_(err_fd), in_fd_(in_fd), graphics_(graphics),
      translate_out_(host_line_ends && out_fd >= 0 && isatty(out_fd) != 1),
      translate_err_(host_line_ends && err_fd >= 0 && isatty(err_fd) != 1) {}

FrontEnd::~FrontEnd() { finish(); }

bool FrontEnd::wanted(const TerminalSetting& setting, int out_fd) { return !setting.off && isatty(out_fd) == 1; }

bool FrontEnd::resized() {
    const bool was = g_resized != 0;
    g_resized = 0;
    return was;
}

bool FrontEnd::write_all(int fd, const std::string& s) {
    size_t done = 0;
    while (done < s.size()) {
        const ssize_t n = ::write(fd, s.data() + done, s.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (fd == out_fd_ && output_error_.empty())
                output_error_ = n < 0 ? std::strerror(errno) : "nothing written";
            return false;
        }
        done += size_t(n);
    }
    return true;
}

bool FrontEnd::plain(int handle, const uint8_t* bytes, size_t n, bool raw) {
    if (screen_active_) {
        if (handle == 2 && held_errors_.size() < kHeldErrorsMax)
            held_errors_.append(reinterpret_cast<const char*>(bytes), std::min(n, kHeldErrorsMax - held_errors_.size()));
        return true;
    }
    const bool to_err = handle == 2;
    LineEnds& ends = to_err ? err_ends_ : out_ends_;
    std::string text;
    if (to_err ? translate_err_ : translate_out_) {
        // Raw bytes are exact: CRs held from the text before them go first.
        text = raw ? ends.flush() + std::string(reinterpret_cast<const char*>(bytes), n) : ends.text(bytes, n);
    } else {
        text.assign(reinterpret_cast<const char*>(bytes), n);
    }
    return write_all(to_err ? err_fd_ : out_fd_, text);
}

void FrontEnd::enter_screen() {
    if (!terminal_ || screen_active_) return;
    screen_active_ = true;
    install_handlers();
    g_restore.out_fd = out_fd_;
    g_restore.leave_screen = true;
    write_all(out_fd_, kEnterScreen);
    drawn_.reset();
    drawn_picture_.reset();
    blocks_.reset();
}

void FrontEnd::show(const ScreenView& view) {
    if (!screen_active_) return;
    const TerminalSize size = terminal_size(out_fd_);
    const bool redraw = !(size == size_);  // a resized terminal is drawn anew
    size_ = size;
    if (view.graphics)
        show_picture(view, redraw);
    else
        show_text(view, redraw);
}

void FrontEnd::show_text(const ScreenView& view, bool redraw) {
    TextScreen text = view.text;
    draw_mouse_pointer(text, view.mouse);
    if (redraw || drawn_picture_) drawn_.reset();
    write_all(out_fd_, paint(drawn_ ? &*drawn_ : nullptr, text));
    box_ = {0, 0, text.columns, text.rows};
    drawn_ = std::move(text);
    drawn_picture_.reset();
    blocks_.reset();
}

void FrontEnd::show_picture(const ScreenView& view, bool redraw) {
    const bool sixel = use_sixel(view.picture);
    if (drawn_ || !drawn_picture_ || sixel != drawn_as_sixel_) redraw = true;
    if (!redraw && *drawn_picture_ == view.picture && drawn_mouse_ == view.mouse) return;
    if (sixel)
        paint_sixel(view.picture, view.mouse, redraw);
    else
        paint_half_blocks(view.picture, view.mouse, redraw);
    drawn_.reset();
    drawn_picture_ = view.picture;
    drawn_mouse_ = view.mouse;
    drawn_as_sixel_ = sixel;
}

bool FrontEnd::use_sixel(const Image& picture) {
    if (!sixel_) {
        if (graphics_ == TerminalGraphics::Ask && saved_input_) {
            std::string typed;
            sixel_ = terminal_speaks_sixel(in_fd_, out_fd_, typed);
            if (!typed.empty() && other_input) other_input(reinterpret_cast<const uint8_t*>(typed.data()), typed.size());
        } else {
            sixel_ = graphics_ == TerminalGraphics::Sixel;
        }
    }
    if (!*sixel_) return false;
    // At its own size the picture must fit above the last line, or the
    // terminal would scroll it; where it does not, half blocks scale it.
    if (size_.width_px <= 0 || size_.height_px <= 0) return true;
    return picture.width <= size_.width_px && picture.height <= (size_.rows - 1) * (size_.height_px / size_.rows);
}

void FrontEnd::paint_sixel(const Image& picture, const MouseCursor& mouse, bool redraw) {
    Image shown = picture;
    draw_mouse_pointer(shown, mouse);
    const int cell_w = size_.width_px > 0 ? size_.width_px / size_.columns : 0;
    const int cell_h = size_.height_px > 0 ? size_.height_px / size_.rows : 0;
    // Only the text rows whose pixels changed, where the cell height is
    // known (an image starts at the top of the cursor's text row).
    int first = 0, end = shown.height;
    if (!redraw && cell_h > 0 && drawn_sixel_.width == shown.width && drawn_sixel_.height == shown.height) {
        int changed_first = -1, changed_end = 0;
        for (int y = 0; y < shown.height; ++y)
            if (!std::equal(shown.row(y), shown.row(y) + shown.width, drawn_sixel_.row(y))) {
                if (changed_first < 0) changed_first = y;
                changed_end = y + 1;
            }
        if (changed_first < 0) return;
        first = changed_first / cell_h * cell_h;
        end = std::min(shown.height, (changed_end + cell_h - 1) / cell_h * cell_h);
    }
    std::string out = "\x1b[?25l";
    if (redraw) out += "\x1b[0m\x1b[H\x1b[2J";
    append_cursor_move(out, cell_h > 0 ? first / cell_h : 0, 0);
    out += encode_sixel(shown, first, end - first);
    write_all(out_fd_, out);
    drawn_sixel_ = std::move(shown);
    if (cell_w > 0 && cell_h > 0)
        box_ = {0, 0, std::max(1, picture.width / cell_w), std::max(1, picture.height / cell_h)};
    else
        box_ = {0, 0, size_.columns, size_.rows};
}

void FrontEnd::paint_half_blocks(const Image& picture, const MouseCursor& mouse, bool redraw) {
    const CellBox box = fit_half_blocks(size_);
    if (redraw) blocks_.reset();
    Image scaled = scale_by_area(picture, box.columns, 2 * box.rows);
    if (mouse.shown && picture.width > 0 && picture.height > 0)
        mark_pointer(scaled, mouse.x * scaled.width / picture.width, mouse.y * scaled.height / picture.height);
    write_all(out_fd_, blocks_.paint(scaled, box));
    box_ = box;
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
    if (translate_out_) write_all(out_fd_, out_ends_.flush());
    if (translate_err_) write_all(err_fd_, err_ends_.flush());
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
    drawn_picture_.reset();
    blocks_.reset();
}

}  // namespace platform::video
