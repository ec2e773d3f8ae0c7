// The 44-byte index header at position 0 of the PIDLAM file (little-endian):
//
//   0-3 capacity   record slots in the index file, primary and overflow
//   4-7 bucketcount  hash buckets = primary slots; 0 in a new store
//   8-11 spare     overflow slots not yet taken; full at 0 or less
//   12-15 nextfree byte position of the next free overflow slot
//   16-43 reserved, kept as read
#pragma once

#include <array>
#include <cstdint>

#include "base/little_endian.h"

namespace store {

constexpr uint32_t kHeaderSize = 44;
constexpr uint32_t kHeaderCapacity = 0;
constexpr uint32_t kHeaderBucketcount = 4;
constexpr uint32_t kHeaderSpare = 8;
constexpr uint32_t kHeaderNextfree = 12;

struct IndexHeader {
    std::array<uint8_t, kHeaderSize> bytes{};

    int32_t capacity() const { return get(kHeaderCapacity); }
    int32_t bucketcount() const { return get(kHeaderBucketcount); }
    int32_t spare() const { return get(kHeaderSpare); }
    int32_t nextfree() const { return get(kHeaderNextfree); }
    void set_capacity(int32_t v) { put(kHeaderCapacity, v); }
    void set_bucketcount(int32_t v) { put(kHeaderBucketcount, v); }
    void set_spare(int32_t v) { put(kHeaderSpare, v); }
    void set_nextfree(int32_t v) { put(kHeaderNextfree, v); }

private:
    int32_t get(uint32_t at) const { return int32_t(base::get_le(bytes.data() + at, 4)); }
    void put(uint32_t at, int32_t v) { base::put_le(bytes.data() + at, uint32_t(v), 4); }
};

// The geometry an expansion gives, in signed 32-bit arithmetic.
inline void grow(IndexHeader& h) {
    int32_t buckets = int32_t(uint32_t(h.bucketcount()) + 100u + uint32_t(h.capacity()));
    int32_t spare = buckets / 2;
    h.set_bucketcount(buckets);
    h.set_spare(spare);
    h.set_capacity(int32_t(uint32_t(spare) + uint32_t(buckets)));
    h.set_nextfree(int32_t(uint32_t(buckets) * 35u));
}

}  // namespace store
