// The host's console as the PC's devices share it. DOS console input and
// BIOS keyboard input read one source, and text that DOS writes to the
// console goes to one sink, so a terminal front end can stand in for both.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {

class ConsoleInput {
public:
    virtual ~ConsoleInput() = default;
    // Next byte, waiting for it; -1 at the end of input.
    virtual int read() = 0;
    // True when read() would not wait (a byte is there, or input has ended).
    virtual bool ready() = 0;
    // The next byte without taking it, waiting for it; -1 at the end of input.
    virtual int peek() = 0;
};

class ConsoleOutput {
public:
    virtual ~ConsoleOutput() = default;
    // Text for the console (DOS handle 1 or 2 while it is the console); raw
    // when the handle is in raw (binary) mode. False when the host refused
    // it (a closed pipe, a full disk).
    virtual bool write(int handle, const uint8_t* bytes, size_t n, bool raw) = 0;
    // Delivers whatever is held back, before the host process writes itself.
    virtual void flush() = 0;
};

}  // namespace platform
