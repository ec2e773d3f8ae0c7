// Ordering of strings by their text forms: byte by byte, as unsigned codes,
// until the bytes differ or both texts end at their NUL.
#pragma once

#include <cstdint>

namespace values {

// Negative, zero or positive as `a` orders before, equal to or after `b`:
// the difference of the unsigned bytes at the first position where they
// differ, 0 when both end together. Both texts are NUL-terminated.
inline int16_t compare_text(const uint8_t* a, const uint8_t* b) {
    for (;; ++a, ++b) {
        if (*a != *b || *a == 0) return int16_t(int(*a) - int(*b));
    }
}

}  // namespace values
