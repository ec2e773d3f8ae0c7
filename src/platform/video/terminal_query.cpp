// Terminal queries.
#include "platform/video/terminal_query.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <chrono>

namespace platform::video {
namespace {

// Asks the terminal what it can do and picks its answer out of the input stream, where typed keys
// may surround it. Input is gathered until find_answer sees a complete answer or the deadline
// passes; has_attribute then checks its parameter list, and all other bytes go back to the caller.
// The window size comes from an ioctl instead and needs no input.
constexpr char kAskAttributes[] = "\x1b[c";

// The answer ESC [ ? attributes c within `s`: where it starts and ends
// (one past its 'c'). False while no complete answer is there.
bool find_answer(const std::string& s, size_t& begin, size_t& end) {
    // A sequence that does not end in 'c' is passed over and the search resumes one byte later. An
    // answer cut off by a read, such as ESC [?62;4, stays unfound until more bytes arrive.
    for (begin = s.find("\x1b[?"); begin != std::string::npos; begin = s.find("\x1b[?", begin + 1)) {
        for (end = begin + 3; end < s.size() && (std::isdigit(static_cast<unsigned char>(s[end])) || s[end] == ';'); ++end) {
        }
        if (end < s.size() && s[end] == 'c') {
            ++end;
            return true;
        }
    }
    return false;
}

bool has_attribute(const std::string& params, const std::string& wanted) {
    size_t at = 0;
    for (;;) {
        const size_t semi = params.find(';', at);
        // Whole fields are compared, so "4" does not match 14 or 64.
        if (params.compare(at, semi == std::string::npos ? std::string::npos : semi - at, wanted) == 0) return true;
        if (semi == std::string::npos) return false;
        at = semi + 1;
    }
}

}  // namespace

bool terminal_speaks_sixel(int in_fd, int out_fd, std::string& other_input, int timeout_ms) {
    if (::write(out_fd, kAskAttributes, sizeof kAskAttributes - 1) != ssize_t(sizeof kAskAttributes - 1)) return false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    std::string got;
    for (;;) {
        size_t begin = 0, end = 0;
        if (find_answer(got, begin, end)) {
            // For ESC [?62;4c at the start, begin is 0 and end is 8, which leaves "62;4".
            const std::string params = got.substr(begin + 3, end - 1 - (begin + 3));
            other_input += got.substr(0, begin);
            other_input += got.substr(end);
            return has_attribute(params, "4");
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        pollfd p{in_fd, POLLIN, 0};
        const int r = ::poll(&p, 1, int(left.count()));
        // A signal only restarts the wait; the time left is worked out from the fixed deadline, so
        // repeated signals cannot prolong it.
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) break;
        char buf[256];
        const ssize_t n = ::read(in_fd, buf, sizeof buf);
        if (n <= 0) break;
        got.append(buf, size_t(n));
    }
    // Without an answer, everything read is handed back so that no typed key is lost.
    other_input += got;
    return false;
}

TerminalSize terminal_size(int out_fd) {
    TerminalSize size;
    winsize ws{};
    // A terminal may report zero columns or rows when its size is unknown; the defaults then stay.
    if (::ioctl(out_fd, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0 && ws.ws_row > 0) {
        size.columns = ws.ws_col;
        size.rows = ws.ws_row;
        size.width_px = ws.ws_xpixel;
        size.height_px = ws.ws_ypixel;
    }
    return size;
}

}  // namespace platform::video
