// DOS error codes as INT 21h returns them in AX with the carry flag set, and
// the small result type through which the C++ interface reports them.
#pragma once

#include <cstdint>

namespace platform::dos {

enum Error : uint16_t {
    kOk = 0,
    kInvalidFunction = 1,
    kFileNotFound = 2,
    kPathNotFound = 3,
    kTooManyOpenFiles = 4,
    kAccessDenied = 5,
    kInvalidHandle = 6,
    kArenaTrashed = 7,      // memory control blocks destroyed
    kNotEnoughMemory = 8,
    kInvalidBlock = 9,      // not the address of a memory block
    kBadEnvironment = 10,
    kBadFormat = 11,        // not a loadable program
    kInvalidAccess = 12,    // open mode not allowed
    kInvalidData = 13,
    kInvalidDrive = 15,
    kCurrentDirectory = 16, // the current folder cannot be removed
    kNoMoreFiles = 18,
    kSeekError = 25,        // a position before the start of a file
    kWriteFault = 29,       // the host refused the bytes (a closed pipe, a full disk, a failed commit)
    kFileExists = 80,
};

// A value on success, or the DOS error code. `value` is meaningful only
// when `error` is kOk.
template <typename T>
struct Result {
    T value{};
    uint16_t error = kOk;
    bool ok() const { return error == kOk; }
    static Result failure(uint16_t code) { return Result{T{}, code}; }
};

}  // namespace platform::dos
