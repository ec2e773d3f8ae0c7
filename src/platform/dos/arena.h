// The DOS memory arena: blocks of 16-byte paragraphs over a chain of memory
// control blocks in emulated memory, from the first MCB up to the top of
// conventional memory. First fit; adjacent free blocks merge as the chain is
// walked. The chain is the record: 8086 code may read it, and damage to it
// is reported as DOS does (error 7).
//
// Two hints beside the chain keep the run-time system's thousands of small
// blocks cheap, and neither changes a result. For each request size up to
// kHintSizes paragraphs, the lowest MCB before which no free block of that
// size or more lies: first fit starts its walk there. And a bitmap of the
// paragraphs where this arena wrote an MCB: a release whose MCB is marked
// there and still valid needs no walk; anything else walks the chain.
#pragma once

#include <algorithm>
#include <bitset>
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

    static constexpr uint16_t kHintSizes = 32;

    // The MCB at `gone` is no more: its block became part of the block at
    // `into`, where any walk that would have started at it starts now.
    void forget_block(uint16_t gone, uint16_t into) {
        starts_.reset(gone);
        for (uint16_t& h : hint_)
            if (h == gone) h = into;
    }
    // A free block of `size` paragraphs now starts at `at`.
    void note_free(uint16_t at, uint16_t size) {
        for (uint16_t k = 0; k <= std::min(size, kHintSizes); ++k)
            hint_[k] = std::min(hint_[k], at);
    }
    // Where first fit for `paragraphs` may start.
    uint16_t hint_for(uint16_t paragraphs) const { return hint_[std::min(paragraphs, kHintSizes)]; }

    Memory& memory_;
    uint16_t first_;
    uint16_t top_;
    // hint_[k]: no free block of k paragraphs or more starts before it
    // (for k = kHintSizes: of kHintSizes or more).
    uint16_t hint_[kHintSizes + 1];
    std::bitset<0x10000> starts_;
};

}  // namespace platform::dos
