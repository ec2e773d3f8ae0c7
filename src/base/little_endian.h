// Little-endian fields of 1 to 4 bytes inside byte records held in C++
// (PIDs, PID entries and index records, the index header, vector headers).
// Fields in emulated memory go through platform::Memory's own accessors.
#pragma once

#include <cstdint>

namespace base {

inline uint32_t get_le(const uint8_t* p, int n) {
    uint32_t v = 0;
    for (int i = n - 1; i >= 0; --i) v = v << 8 | p[i];
    return v;
}

inline void put_le(uint8_t* p, uint32_t v, int n) {
    for (int i = 0; i < n; ++i) p[i] = uint8_t(v >> (8 * i));
}

}  // namespace base
