// The DOS memory arena: blocks of 16-byte paragraphs over a chain of memory
// control blocks in emulated memory, from the first MCB up to the top of
// conventional memory. First fit; adjacent free blocks merge as the chain is
// walked. The chain itself is the only record: 8086 code may read it, and
// damage to it is reported as DOS does (error 7).
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/dos/errors.h"
#include "platform/memory.h"

namespace platform::dos {

struct Allocation {
    uint16_t segment = 0;  // first paragraph of the block, on success
    uint16_t error = kOk;
    uint16_t largest = 0;  // on error 8: the largest block that could be had
    bool ok() const { return error == kOk; }
};

// One block of the chain as walk() reports it.
struct ArenaBlock {
    uint16_t mcb;
    uint16_t owner;
    uint16_t size;
    bool last;
    uint16_t segment() const { return uint16_t(mcb + 1); }
};

class Arena {
public:
    // The chain covers [first_mcb, top): top is the first paragraph beyond it.
    Arena(Memory& memory, uint16_t first_mcb, uint16_t top);

    // Writes one free block over the whole arena.
    void reset();

    // A block of `paragraphs` owned by `owner`, first fit.
    Allocation allocate(uint16_t paragraphs, uint16_t owner);
    // The largest free block, for requests of FFFFh paragraphs.
    Result<uint16_t> largest_free();
    // Frees the block at `segment` (error 9 unless it is a used block of the chain).
    uint16_t free(uint16_t segment);
    // Grows or shrinks the block at `segment` in place; on error 8, `largest`
    // is the most it can hold.
    Allocation resize(uint16_t segment, uint16_t paragraphs);
    // Frees every block that `owner` holds.
    uint16_t free_owned_by(uint16_t owner);
    // Names the block's owner in its MCB (the program name DOS keeps there).
    void set_name(uint16_t segment, std::string_view name);
    // Changes a block's owner.
    uint16_t set_owner(uint16_t segment, uint16_t owner);

    // The chain as it stands; error 7 if it is damaged.
    Result<std::vector<ArenaBlock>> walk() const;

    uint16_t first_mcb() const { return first_; }
    uint16_t top() const { return top_; }

private:
    ArenaBlock read_block(uint16_t mcb) const;
    void write_block(uint16_t mcb, uint8_t signature, uint16_t owner, uint16_t size);
    bool valid(uint16_t mcb) const;
    // Merges the free blocks that follow the free block at mcb into it.
    uint16_t merge_free_after(uint16_t mcb);
    // Splits the block at mcb so that it holds `paragraphs`; the rest becomes free.
    void split(uint16_t mcb, uint16_t paragraphs);
    // Finds the MCB of the block at segment in the chain.
    Result<uint16_t> find(uint16_t segment) const;

    Memory& memory_;
    uint16_t first_;
    uint16_t top_;
};

}  // namespace platform::dos
