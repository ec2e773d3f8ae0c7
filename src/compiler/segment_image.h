// A code segment's file as `brindle -o NAME.out` writes it for `_bind`: the
// raw image of one code segment whose first byte belongs at offset 100h of
// the block the run-time system loads it into, so every offset in it counts
// from that block's offset 0.
//
//   100h      E9h, then a 16-bit displacement: the first header at 103h + d
//   header at p:
//   p         E9h, then a displacement d: the next header at p + 3 + d (a jump
//             over this procedure's code)
//   p + 3     the procedure's name, a counted string
//   ...       its type text, a counted string: (real,real)real
//   ...       the procedure's code, its entry point
//   end       kChainEnd, a byte other than E9h, where the last header's
//             jump leads; then the helpers and constants the code uses
//
//   counted string: its length n (1 to 127), a byte not examined (0), the
//   n characters.
//
// The run-time system matches a header's counted string against the start
// of the wanted text, whatever follows. The compiler ends each of its
// counted strings with a NUL that the count includes, and the wanted text
// ends with one too, so only the same name and the same type match: a
// procedure ab is never taken for abc, nor (real) for (real)real.
//
// The run-time system's own description of the format is its loader's; the
// compiler includes nothing of the run-time system, and the .b programs
// that import from a segment it wrote are the proof that both agree.
#pragma once

#include <cstddef>
#include <cstdint>

namespace compiler::segment_image {

constexpr uint16_t kOrigin = 0x0100;
constexpr uint8_t kJump = 0xE9;
constexpr uint8_t kChainEnd = 0xCB;  // a RETF, should anything run the image from 100h
constexpr int kMaxCounted = 127;
constexpr int kMaxCountedText = kMaxCounted - 1;  // the NUL takes one
constexpr uint8_t kCountedUnused = 0;
// A segment's name: a DOS file name's 8 characters, as the code-segment table holds.
constexpr size_t kMaxSegmentName = 8;
// The largest file: its image must end within the block's 64 KiB.
constexpr uint32_t kMaxImage = 0xFFFF - kOrigin;

}  // namespace compiler::segment_image
