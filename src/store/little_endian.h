// Little-endian fields of 1 to 4 bytes inside the store's byte records
// (PIDs, PID entries and index records, the index header).
#pragma once

#include <cstdint>

namespace store {

inline uint32_t get_le(const uint8_t* p, int n) {
    uint32_t v = 0;
    for (int i = n - 1; i >= 0; --i) v = v << 8 | p[i];
    return v;
}

inline void put_le(uint8_t* p, uint32_t v, int n) {
    for (int i = 0; i < n; ++i) p[i] = uint8_t(v >> (8 * i));
}

}  // namespace store
