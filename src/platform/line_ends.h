// Line ends of console text that reaches a host file or pipe. The DOS's
// console ends its lines with CR LF, and the text streams of the programs
// (a C library's, the run-time system's) put a CR of their own before the
// LF of text that holds CR LF already; on this host, text in a file or a
// pipe ends its lines with LF alone. So every run of CRs that stands right
// before an LF is dropped; a CR elsewhere stays. A run of CRs at the end of
// one write is held until the next byte shows whether an LF follows (or
// until flush()). Raw writes (a device in raw mode: a program's binary
// output, the 16 bytes of a PID) pass as they are.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

class LineEnds {
public:
    // The text to write for these bytes, CRs held from before included.
    std::string text(const uint8_t* bytes, size_t n);
    // Held CRs that no LF followed, at the end of output.
    std::string flush();
    bool empty() const { return held_ == 0; }

private:
    size_t held_ = 0;  // CRs seen last, not yet written
};

}  // namespace platform
