// The string makers other areas use, and the single-character string cache.
//
// A string is a vector of 1-byte elements with lower bound 1: attribute
// byte 0, data bytes 0..3 hold 01 00 00 00, the characters follow from
// byte 4 without terminator, so its length is its size minus 4.
//
// The cache lives in the save area, which the collector scans as a root
// range, so a cached string stays alive while its slot is filled. It holds
// one string per character code 0-127; clearing it drops only the filled
// flags (the stale PIDs stay, and keep their objects until the end of the
// program, as any PID in the save area does).
#pragma once

#include <cstdint>

#include "objects/heap.h"
#include "objects/save_area.h"
#include "platform/memory.h"

namespace objects {

namespace string_format {
constexpr uint8_t kAttribute = 0x00;  // a vector of 1-byte elements
constexpr uint16_t kLowerBound = 0;   // 32-bit lower bound field
constexpr int32_t kLowerBoundValue = 1;
constexpr uint16_t kFirstCharacter = 4;
}  // namespace string_format

class StringMaker {
public:
    StringMaker(platform::Memory& m, Heap& heap, SaveArea& area) : m_(m), heap_(heap), area_(area) {}
    StringMaker(const StringMaker&) = delete;
    StringMaker& operator=(const StringMaker&) = delete;

    // A string of `count` characters copied from C++ bytes, its PID
    // written to the 16 bytes at `out` (linear address in emulated memory).
    // A count above the largest string reaches the heap's size check.
    void mkstring(const void* source, uint32_t out, uint32_t count);

    // The one cached string holding the character `code` (0-127; higher
    // codes use their low 7 bits), its PID written to `out`.
    void charstring(uint8_t code, uint32_t out);

    // Empties the cache: all filled flags to 0, the PIDs left in place.
    void clear() { area_.clear_cache_flags(); }
    bool filled(uint8_t code) const { return m_.read8(area_.cache_flag(code)) != 0; }

private:
    platform::Memory& m_;
    Heap& heap_;
    SaveArea& area_;
};

}  // namespace objects
