// Code segments: the file a segment comes from, its image in memory, the
// chain of procedure headers in the image, and the 16-slot table of
// loaded segments.
//
// A segment's file is the raw image of one code segment whose first byte
// belongs at offset 100h: it is read whole into offset 100h of a fresh
// memory block (the block's first 100h bytes stay unfilled), so every
// offset in the image, and every entry address bound, counts from the
// block's offset 0.
//
//   100h        E9h, the magic number (a near jump)
//   101h        displacement d0, signed 16-bit; the first header at 103h + d0
//   header at p:
//   p           E9h (any other byte, or a position outside the image, ends
//               the chain)
//   p + 1       displacement d; the next header at p + 3 + d
//   p + 3       the procedure's name, a counted string of L characters
//   p + 5 + L   its type, a counted string of T characters
//   p + 7 + L + T  its code: the entry point
//
//   counted string at s:
//   s           length n, a signed byte; only 1 to 127 is a name
//   s + 1       not examined
//   s + 2       the n characters, no terminator
//
// All offset arithmetic is 16-bit. Each header begins with a jump over its
// own procedure to the next header, so the image run from 100h jumps
// through the chain to the first byte that ends it.
#pragma once

#include <cstddef>
#include <cstdint>

namespace linker::segment_layout {

constexpr uint16_t kImage = 0x0100;
constexpr uint8_t kJump = 0xE9;
constexpr uint16_t kFirstDisplacement = kImage + 1;
constexpr uint16_t kChainStart = kImage + 3;
// The largest file: its image must end within the block's 64 KiB.
constexpr uint32_t kMaxFileBytes = 0xFFFF - kImage;  // 65279

// A header: the jump byte, its displacement, then the two counted strings.
constexpr uint16_t kHeaderDisplacement = 1;
constexpr uint16_t kHeaderName = 3;

// A counted string.
constexpr uint16_t kCountedLength = 0;
constexpr uint16_t kCountedCharacters = 2;
constexpr int kMaxCountedLength = 127;

}  // namespace linker::segment_layout

namespace linker::segment_table_layout {

constexpr uint16_t kSlots = 16;
// The slot that termination leaves loaded: the first segment bound.
constexpr uint16_t kKeptSlot = 0;
// A slot's name: at most 7 characters and a NUL.
constexpr size_t kNameSize = 8;
constexpr size_t kMaxName = kNameSize - 1;
// The path of a segment's file: at most 107 characters.
constexpr size_t kMaxPath = 107;
// The type and the procedure name are compared in 200-byte buffers: at
// most 199 characters each.
constexpr size_t kMaxText = 199;

}  // namespace linker::segment_table_layout
