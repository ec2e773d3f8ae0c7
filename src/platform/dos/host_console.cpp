#include "platform/dos/host_console.h"

#include <cerrno>
#include <poll.h>
#include <unistd.h>

namespace platform::dos {

namespace {

int read_byte() {
    uint8_t c;
    for (;;) {
        ssize_t n = ::read(0, &c, 1);
        if (n == 1) return c;
        if (n < 0 && errno == EINTR) continue;
        return -1;
    }
}

}  // namespace

int HostConsoleInput::peek() {
    if (pending_ == -2) pending_ = read_byte();
    return pending_;
}

int HostConsoleInput::read() {
    int c = peek();
    if (c >= 0) pending_ = -2;
    return c;
}

bool HostConsoleInput::ready() {
    if (pending_ != -2) return true;
    pollfd p{0, POLLIN, 0};
    if (poll(&p, 1, 0) <= 0) return false;
    // Readable, or hung up / closed: either way read() will not wait.
    return true;
}

bool HostConsoleOutput::write(int handle, const uint8_t* bytes, size_t n, bool) {
    const int fd = handle == 2 ? 2 : 1;
    while (n > 0) {
        ssize_t w = ::write(fd, bytes, n);
        if (w < 0) {
            if (errno == EINTR) continue;
            return false;  // a closed pipe or a full disk
        }
        bytes += w;
        n -= size_t(w);
    }
    return true;
}

}  // namespace platform::dos
