// The stored format of tables: the two record layouts, the bucket array,
// the key hash and the bucket rule, and the value slot. A table written by
// one run is found by the next, and by later versions of this program, by
// exactly these rules; the store's inspection tool decodes tables from
// this header alone.
//
// Both records are structures (attribute 18h, holding PIDs) whose first
// 16 bytes are their class descriptor:
//
//   Table, 52 bytes                     Tabent, 68 bytes
//    0  16  descriptor                   0  16  descriptor
//   16  16  buckets: bucket array PID   16  16  key: PID of the key string
//   32  16  default: value slot of      32  16  next: next entry of the
//           every absent key                    chain, nil at its end
//   48   4  count: entries created      48  16  value: the value slot
//           since made or last grown    64   4  hash: tabhash of the key
//           (32-bit signed)                     (written, never read)
//
// The bucket array is a pointer vector 0..R whose element i is row i, a
// pointer vector 0..Q of chain heads (nil: an empty chain). Only rows
// 0..R-1 and columns 0..Q-1 are used; row R and column Q stay nil. A key
// with hash h lives in row h mod R, column (h / R) mod Q. A new table has
// R = Q = 1; each growth doubles R when R = Q and Q otherwise.
//
// All fields are little-endian.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace values::table_layout {

constexpr uint8_t kStructureAttribute = 0x18;
constexpr uint16_t kDescriptorSize = 16;
using Descriptor = std::array<uint8_t, kDescriptorSize>;

// Table: three 16-byte cells (the descriptor among them), one 4-byte cell,
// the name "Table(**pn" (10 characters) of "Table(**pnt" and a NUL.
constexpr uint16_t kTableBytes = 52;
constexpr uint16_t kTableDescriptor = 0;
constexpr uint16_t kBuckets = 16;
constexpr uint16_t kDefault = 32;
constexpr uint16_t kCount = 48;
constexpr Descriptor kTableClass = {3,   0,   1,   10,  'T', 'a', 'b', 'l',
                                    'e', '(', '*', '*', 'p', 'n', 't', 0};

// Tabent: four 16-byte cells, one 4-byte cell, the name "Tabent(stri"
// (12 characters: the NUL counts) and a NUL.
constexpr uint16_t kTabentBytes = 68;
constexpr uint16_t kTabentDescriptor = 0;
constexpr uint16_t kKey = 16;
constexpr uint16_t kNext = 32;
constexpr uint16_t kValue = 48;
constexpr uint16_t kHash = 64;
constexpr Descriptor kTabentClass = {4,   0,   1,   12,  'T', 'a', 'b', 'e',
                                     'n', 't', '(', 's', 't', 'r', 'i', 0};

// The sizes of a new table's bucket array, R and Q (upper bounds).
constexpr int16_t kFirstRows = 1;
constexpr int16_t kFirstColumns = 1;
// The lower bound of the bucket array and of every row.
constexpr int16_t kBucketLowerBound = 0;

}  // namespace values::table_layout

namespace values::value_slot {

// A value slot is 16 bytes; all zero is nil, and entering nil under an
// existing key removes its entry. `_tab_insp` stores any 16 bytes (a PID
// as a rule). The integer and real slots that `_tab_insi` and `_tab_insr`
// build carry a kind byte, so that no integer and no real is ever nil:
//
//   integer slot   byte 0 = 01h, bytes 1..13 zero, bytes 14..15 the integer
//   real slot      byte 0 = 02h, bytes 1..7 zero,  bytes 8..15 the double
//
// Either value sits at the slot's high end, so a caller that receives the
// slot on its stack (`_s_lookup`) finds it on top once it drops the bytes
// below.
constexpr uint16_t kBytes = 16;
constexpr uint16_t kKind = 0;
constexpr uint8_t kIntegerKind = 0x01;
constexpr uint8_t kRealKind = 0x02;
constexpr uint16_t kInteger = 14;
constexpr uint16_t kReal = 8;

}  // namespace values::value_slot

namespace values::table_hash {

// The hash reads the key object's data from byte 0 (the string's lower
// bound field 01 00 00 00 first), at most 48 bytes: 44 characters.
constexpr uint16_t kHashedBytes = 48;

// tabhash over the first min(size, 48) data bytes of the key: h = 3h + b,
// b taken as a signed byte, in 32-bit arithmetic that wraps; a negative
// sum is negated. The one sum whose negation is itself, 80000000h, is
// taken as the number 2^31 (the unsigned value of the same bits), so it
// still lands in a bucket inside the array.
constexpr uint32_t tabhash(const uint8_t* data, size_t size) {
    uint32_t h = 0;
    for (size_t i = 0; i < size && i < kHashedBytes; ++i) h = h * 3 + uint32_t(int32_t(int8_t(data[i])));
    return int32_t(h) < 0 ? 0u - h : h;
}

struct Bucket {
    uint32_t row;
    uint32_t column;
};

// The bucket of hash `h` in an array of R rows by Q columns in use (both
// at least 1).
constexpr Bucket bucket_of(uint32_t h, uint32_t rows, uint32_t columns) {
    return {h % rows, (h / rows) % columns};
}

}  // namespace values::table_hash
