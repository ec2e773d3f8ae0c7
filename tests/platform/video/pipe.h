// A pipe whose reading end is drained without waiting: what a front end
// wrote to the terminal, taken as one string.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <string>

namespace platform::video::test {

class Pipe {
public:
    Pipe() {
        if (pipe(fds_) != 0) fds_[0] = fds_[1] = -1;
        fcntl(fds_[0], F_SETFL, O_NONBLOCK);
        fcntl(fds_[1], F_SETPIPE_SZ, 1 << 20);  // room for whole pictures
    }
    ~Pipe() {
        close(fds_[0]);
        close(fds_[1]);
    }
    Pipe(const Pipe&) = delete;
    Pipe& operator=(const Pipe&) = delete;
    int write_end() const { return fds_[1]; }
    std::string drain() {
        std::string s;
        char buf[65536];
        for (ssize_t n; (n = read(fds_[0], buf, sizeof buf)) > 0;) s.append(buf, size_t(n));
        return s;
    }

private:
    int fds_[2];
};

}  // namespace platform::video::test
