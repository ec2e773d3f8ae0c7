// Vectors: the internal operations that strings, tables and the string
// makers share (mkvector, elemsize, veclength, the bounds), and the bounds
// fault report of the element procedures.
//
// Vectors are named by the linear address of a 16-byte PID in emulated
// memory (a parameter block slot, a frame slot, the PID register), never
// by a PID held in C++ across a block request: any object creation may
// collect, and the collector sees only emulated memory.
#pragma once

#include <cstdint>

#include "base/fatal.h"
#include "base/streams.h"
#include "objects/heap.h"
#include "platform/memory.h"

namespace values {

class Vectors {
public:
    Vectors(platform::Memory& m, objects::Heap& heap, base::Fatal& fatal, base::OutputStream& out)
        : m_(m), heap_(heap), fatal_(fatal), out_(out) {}
    Vectors(const Vectors&) = delete;
    Vectors& operator=(const Vectors&) = delete;

    // A vector with lower bound `lower`, `count` zero elements of
    // `element_size` bytes (1, 2, 4, 8 or 16), its PID stored at `where`.
    // A negative count is refused as a bounds fault (it would make an
    // object smaller than its header); a size above the heap's limit
    // reaches the heap's size check unwrapped.
    void mkvector(int16_t lower, int32_t count, uint16_t element_size, uint32_t where);

    uint16_t elemsize(uint32_t vector);
    // N, from the object's size and element size.
    int32_t veclength(uint32_t vector);
    // The low 16 bits of the lower-bound field.
    int16_t lower_bound(uint32_t vector);
    // L + N - 1 in full (the element procedures' test); `_upbop` gives its
    // low 16 bits sign-extended.
    int32_t upper_bound(uint32_t vector);

    // Linear address of element `index` after checking it against the
    // bounds; an index outside them ends the program with the bounds fault
    // report. `access` is the number of bytes the caller will touch there:
    // a procedure used on a vector of smaller elements must not reach past
    // the object's end, and is refused the same way when it would. Valid
    // until the next block request.
    uint32_t element(uint32_t vector, int16_t index, uint16_t access);

    // "\n%d < %d\n" (index, L) or "\n%d > %d\n" (index, U) on standard
    // output, then the run-time error "array bounds fault".
    [[noreturn]] void bounds_fault(int32_t index, int32_t lower, int32_t upper);

    objects::Heap& heap() { return heap_; }
    base::Fatal& fatal() { return fatal_; }

private:
    platform::Memory& m_;
    objects::Heap& heap_;
    base::Fatal& fatal_;
    base::OutputStream& out_;
};

}  // namespace values
