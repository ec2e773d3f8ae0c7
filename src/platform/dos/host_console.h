// The console as the host's own descriptors give it: input from descriptor 0,
// output to descriptors 1 and 2, unbuffered, so that nothing is held back
// when the process ends. The default behind the DOS until a front end (the
// BIOS's terminal) replaces it.
#pragma once

#include "platform/console.h"

namespace platform::dos {

class HostConsoleInput : public ConsoleInput {
public:
    int read() override;
    bool ready() override;
    int peek() override;

private:
    int pending_ = -2;  // a byte taken by peek() or ready(), -1 at the end, -2 none
};

class HostConsoleOutput : public ConsoleOutput {
public:
    bool write(int handle, const uint8_t* bytes, size_t n, bool raw) override;
    void flush() override {}
};

}  // namespace platform::dos
