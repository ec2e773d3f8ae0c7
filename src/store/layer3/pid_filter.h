// A quick first answer to "could these 16 bytes be a PID of the table?" for
// the collector's byte-by-byte scan. Built from the table's PIDs when a
// collection starts; it answers "no" only for values that are surely not in
// the table, so a "maybe" is always settled by the table's own lookup and
// the collector finds exactly what the table would.
//
// Two bitmaps of 8 KiB each, small enough to stay in the first-level cache
// through a scan: the first is keyed on bytes 2-9 (machine id and the low
// half of the creation time), which PIDs made on one machine within a few
// hours share, so almost every non-PID position fails it with one load; the
// second on all 16 bytes, which turns most PIDs that are not in the table
// away before the table's lookup.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>

namespace store {

class PidFilter {
public:
    void clear() {
        first_.fill(0);
        second_.fill(0);
    }
    void add(const uint8_t* pid) {
        set(first_, first_key(pid));
        set(second_, second_key(pid));
    }
    bool maybe(const uint8_t* p) const {
        return test(first_, first_key(p)) && test(second_, second_key(p));
    }

private:
    static constexpr int kFirstBits = 16;
    static constexpr int kSecondBits = 16;

    static uint64_t load64(const uint8_t* p) {
        uint64_t v;
        std::memcpy(&v, p, 8);
        return v;
    }
    static uint32_t first_key(const uint8_t* p) {
        return uint32_t((load64(p + 2) * 0x9E3779B97F4A7C15ull) >> (64 - kFirstBits));
    }
    static uint32_t second_key(const uint8_t* p) {
        uint64_t x = load64(p) ^ (load64(p + 8) * 0xC2B2AE3D27D4EB4Full);
        return uint32_t((x * 0x9E3779B97F4A7C15ull) >> (64 - kSecondBits));
    }
    template <size_t N>
    static void set(std::array<uint64_t, N>& map, uint32_t key) {
        map[key >> 6] |= uint64_t(1) << (key & 63);
    }
    template <size_t N>
    static bool test(const std::array<uint64_t, N>& map, uint32_t key) {
        return (map[key >> 6] >> (key & 63)) & 1;
    }

    std::array<uint64_t, (1u << kFirstBits) / 64> first_{};
    std::array<uint64_t, (1u << kSecondBits) / 64> second_{};
};

}  // namespace store
