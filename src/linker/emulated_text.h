// NUL-terminated text in emulated memory, read as 8086 code would walk it:
// the offset wraps inside its segment.
#pragma once

#include <cstddef>
#include <string>

#include "platform/memory.h"

namespace linker {

// The text at `at` up to its terminating zero, at most `limit` characters
// (a segment's worth by default, so a missing terminator cannot run away).
inline std::string read_text(const platform::Memory& memory, platform::FarPtr at,
                             size_t limit = 0xFFFF) {
    std::string text;
    for (uint16_t off = at.off; text.size() < limit; ++off) {
        uint8_t c = memory.read8(at.seg, off);
        if (c == 0) break;
        text.push_back(char(c));
    }
    return text;
}

}  // namespace linker
