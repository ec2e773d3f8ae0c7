// The store's lock file, over the host's flock.
#include "store/config/store_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <sstream>

namespace store {

std::string StoreLock::acquire(const std::string& folder, const std::string& program) {
    release();
    const std::string path = (folder.empty() ? std::string(".") : folder) + "/" + kLockFile;
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) return "";
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        if (errno != EWOULDBLOCK) {
            ::close(fd);
            return "";  // a file system without locks
        }
        char text[128] = {};
        const ssize_t got = ::pread(fd, text, sizeof text - 1, 0);
        ::close(fd);
        long pid = 0;
        char name[64] = {};
        if (got > 0 && std::sscanf(text, "%ld %63s", &pid, name) == 2)
            return "in use by " + std::string(name) + " (process " + std::to_string(pid) + ")";
        return "in use by another program";
    }
    std::ostringstream holder;
    holder << ::getpid() << ' ' << program << '\n';
    const std::string text = holder.str();
    const bool named = ::ftruncate(fd, 0) == 0 && ::pwrite(fd, text.data(), text.size(), 0) == ssize_t(text.size());
    (void)named;  // without its holder's name the lock holds all the same
    fd_ = fd;
    return "";
}

void StoreLock::release() {
    if (fd_ < 0) return;
    // Emptied first: a file that names nobody is free to everyone.
    const bool emptied = ::ftruncate(fd_, 0) == 0;
    (void)emptied;
    ::flock(fd_, LOCK_UN);
    ::close(fd_);
    fd_ = -1;
}

}  // namespace store
