// The lock that keeps a store to one program at a time: the file
// "7layer.lck" at the top of the store's folder (drive C:), locked with the
// host's flock while a brindle or brindle-store works on the store, and
// naming who holds it ("<process id> <program>"). The host drops the lock
// when the process ends in any way, so the lock of a dead process (the
// file still names it) is simply taken over.
#pragma once

#include <string>

namespace store {

constexpr const char* kLockFile = "7layer.lck";

class StoreLock {
public:
    StoreLock() = default;
    ~StoreLock() { release(); }
    StoreLock(const StoreLock&) = delete;
    StoreLock& operator=(const StoreLock&) = delete;

    // Takes the lock of the store in the host folder `folder` for
    // `program`. "" when it is held now (or the folder takes no lock file:
    // such a folder can hold no store to protect); otherwise who holds
    // it, as "in use by brindle (process 1234)".
    std::string acquire(const std::string& folder, const std::string& program);
    void release();
    bool held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

}  // namespace store
