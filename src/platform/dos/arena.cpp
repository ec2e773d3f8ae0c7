// The MCB chain. Walks check each signature on the way, so a damaged chain
// is found before anything is written through it.
#include "platform/dos/arena.h"

#include <algorithm>

#include "platform/dos/layout.h"

namespace platform::dos {

// Construction already writes to emulated memory: reset() replaces whatever lay at first_mcb with
// a fresh chain. It also gives hint_ its first values, since the array has no initialiser.
Arena::Arena(Memory& memory, uint16_t first_mcb, uint16_t top)
    : memory_(memory), first_(first_mcb), top_(top) {
    reset();
}

void Arena::reset() {
    starts_.reset();
    for (uint16_t& h : hint_) h = first_;
    // The MCB itself takes one paragraph, hence the - 1: with first_ 1000h and top_ A000h the size
    // is 8FFFh, and 1000h + 1 + 8FFFh lands exactly on top_, as valid() demands of the last block.
    write_block(first_, mcb::kLast, mcb::kFree, uint16_t(top_ - first_ - 1));
}

ArenaBlock Arena::read_block(uint16_t at) const {
    return {at, memory_.read16(at, mcb::kOwner), memory_.read16(at, mcb::kSize),
            memory_.read8(at, mcb::kSignature) == mcb::kLast};
}

void Arena::write_block(uint16_t at, uint8_t signature, uint16_t owner, uint16_t size) {
    memory_.write8(at, mcb::kSignature, signature);
    memory_.write16(at, mcb::kOwner, owner);
    memory_.write16(at, mcb::kSize, size);
    // Marking the paragraph here lets free() skip its walk for this block; forget_block() takes
    // the mark away when the block is absorbed.
    starts_.set(at);
}

bool Arena::valid(uint16_t at) const {
    if (at < first_ || at >= top_) return false;
    const uint8_t s = memory_.read8(at, mcb::kSignature);
    if (s != mcb::kMiddle && s != mcb::kLast) return false;
    // The sum is kept in 32 bits so that a damaged size such as FFFFh cannot wrap round to a
    // plausible end.
    const uint32_t end = uint32_t(at) + 1 + memory_.read16(at, mcb::kSize);
    // A middle block must leave room for the next MCB; the last one ends at the top.
    return s == mcb::kLast ? end == top_ : end < top_;
}

Result<std::vector<ArenaBlock>> Arena::walk() const {
    std::vector<ArenaBlock> blocks;
    uint16_t at = first_;
    for (;;) {
        if (!valid(at)) return Result<std::vector<ArenaBlock>>::failure(kArenaTrashed);
        blocks.push_back(read_block(at));
        if (blocks.back().last) return {std::move(blocks), kOk};
        // Each step moves up by at least one paragraph and valid() keeps it below top_, so even a
        // damaged chain cannot make the walk loop.
        at = uint16_t(at + 1 + blocks.back().size);
    }
}

uint16_t Arena::merge_free_after(uint16_t at) {
    ArenaBlock b = read_block(at);
    while (!b.last) {
        const uint16_t next = uint16_t(at + 1 + b.size);
        if (!valid(next)) return kArenaTrashed;
        ArenaBlock n = read_block(next);
        if (n.owner != mcb::kFree) break;
        forget_block(next, at);
        b.size = uint16_t(b.size + 1 + n.size);
        b.last = n.last;
        // The header is rewritten after each merge, so the chain is whole if the next MCB turns
        // out damaged. The absorbed MCB's paragraph counts as space now: sizes 3 and 4 merge to 3
        // + 1 + 4 = 8.
        write_block(at, b.last ? mcb::kLast : mcb::kMiddle, b.owner, b.size);
        note_free(at, b.size);
    }
    return kOk;
}

void Arena::split(uint16_t at, uint16_t paragraphs) {
    ArenaBlock b = read_block(at);
    // A block just one paragraph too large is still split, leaving a free block of size 0 that is
    // only an MCB.
    if (b.size <= paragraphs) return;
    const uint16_t rest = uint16_t(at + 1 + paragraphs);
    const uint16_t rest_size = uint16_t(b.size - paragraphs - 1);
    // The new MCB goes in before the block in front is shortened to point at it, and it inherits
    // the end-of-chain mark. Keeping 4 of 10 paragraphs at 2000h puts it at 2005h with size 10 - 4
    // - 1 = 5.
    write_block(rest, b.last ? mcb::kLast : mcb::kMiddle, mcb::kFree, rest_size);
    note_free(rest, rest_size);
    write_block(at, mcb::kMiddle, b.owner, paragraphs);
}

Allocation Arena::allocate(uint16_t paragraphs, uint16_t owner) {
    uint16_t at = hint_for(paragraphs);
    bool from_hint = at != first_;
    for (;;) {
        if (!valid(at)) {
            // A hint that is no MCB any more (8086 code rewrote the chain by
            // hand) is dropped; a walk from the start tells real damage.
            if (from_hint) {
                from_hint = false;
                for (uint16_t& h : hint_) h = first_;
                at = first_;
                continue;
            }
            return {0, kArenaTrashed, 0};
        }
        // Only the starting point can be a stale hint. From here on an invalid MCB was reached
        // through the chain itself and is reported as damage.
        from_hint = false;
        ArenaBlock b = read_block(at);
        if (b.owner == mcb::kFree) {
            if (merge_free_after(at) != kOk) return {0, kArenaTrashed, 0};
            b = read_block(at);
            // Requests of kHintSizes or more share the last hint, which a successful search must
            // not raise: a request for 40 may have passed over a free block of 35 that a request
            // for 33 could use.
            if (b.size >= paragraphs) {
                // Every free block between the hint and here was smaller.
                if (paragraphs < kHintSizes) hint_[paragraphs] = at;
                split(at, paragraphs);
                // A block handed out with the owner kFree would look free to the next walk, so
                // such a request is booked to kSystem.
                memory_.write16(at, mcb::kOwner, owner == mcb::kFree ? mcb::kSystem : owner);
                return {uint16_t(at + 1), kOk, 0};
            }
        }
        if (b.last) break;
        at = uint16_t(at + 1 + b.size);
    }
    // No block fits. DOS reports the largest free one, which may lie before
    // the hint.
    Result<uint16_t> largest = largest_free();
    if (!largest.ok()) return {0, kArenaTrashed, 0};
    return {0, kNotEnoughMemory, largest.value};
}

Result<uint16_t> Arena::largest_free() {
    uint16_t largest = 0;
    uint16_t at = first_;
    for (;;) {
        if (!valid(at)) return Result<uint16_t>::failure(kArenaTrashed);
        if (read_block(at).owner == mcb::kFree && merge_free_after(at) != kOk)
            return Result<uint16_t>::failure(kArenaTrashed);
        const ArenaBlock b = read_block(at);
        if (b.owner == mcb::kFree) largest = std::max(largest, b.size);
        if (b.last) return {largest, kOk};
        at = uint16_t(at + 1 + b.size);
    }
}

Result<uint16_t> Arena::find(uint16_t segment) const {
    uint16_t at = first_;
    for (;;) {
        if (!valid(at)) return Result<uint16_t>::failure(kArenaTrashed);
        ArenaBlock b = read_block(at);
        if (uint16_t(at + 1) == segment) return {at, kOk};
        // MCBs lie in ascending order, so once the walk is past the segment no later block can
        // match.
        if (b.last || at + 1 > segment) return Result<uint16_t>::failure(kInvalidBlock);
        at = uint16_t(at + 1 + b.size);
    }
}

uint16_t Arena::free(uint16_t segment) {
    // A block this arena made, whose MCB still stands, needs no walk.
    const uint16_t mcb_at = uint16_t(segment - 1);
    // Segment 0 is excluded because its MCB would wrap to FFFFh. The mark alone is not enough, as
    // 8086 code may have overwritten the MCB since, so valid() checks it again.
    Result<uint16_t> at = segment != 0 && starts_.test(mcb_at) && valid(mcb_at)
                              ? Result<uint16_t>{mcb_at, kOk}
                              : find(segment);
    if (!at.ok()) return at.error;
    // A block that is already free was not obtained by the caller: refusing
    // it catches a double release instead of hiding it.
    if (read_block(at.value).owner == mcb::kFree) return kInvalidBlock;
    memory_.write16(at.value, mcb::kOwner, mcb::kFree);
    note_free(at.value, read_block(at.value).size);
    return kOk;
}

Allocation Arena::resize(uint16_t segment, uint16_t paragraphs) {
    Result<uint16_t> found = find(segment);
    if (!found.ok()) return {0, found.error, 0};
    const uint16_t at = found.value;
    ArenaBlock b = read_block(at);
    if (b.owner == mcb::kFree) return {0, kInvalidBlock, 0};
    if (paragraphs <= b.size) {
        if (paragraphs < b.size) {
            split(at, paragraphs);
            // The tail that split() cut off is free, and joins any free blocks behind it straight
            // away.
            if (merge_free_after(uint16_t(at + 1 + paragraphs)) != kOk) return {0, kArenaTrashed, 0};
        }
        return {segment, kOk, 0};
    }
    // Growing: take the free blocks that follow, as far as needed.
    uint32_t available = b.size;
    bool last = b.last;
    uint16_t next = uint16_t(at + 1 + b.size);
    while (!last && available < paragraphs) {
        if (!valid(next)) return {0, kArenaTrashed, 0};
        ArenaBlock n = read_block(next);
        if (n.owner != mcb::kFree) break;
        // This happens before it is known whether the growth succeeds. On failure the chain in
        // memory is unchanged; a lost mark costs free() only a walk, and a hint moved down to this
        // block only a longer search.
        forget_block(next, at);
        available += 1 + n.size;
        last = n.last;
        next = uint16_t(next + 1 + n.size);
    }
    if (available < paragraphs) return {0, kNotEnoughMemory, uint16_t(std::min<uint32_t>(available, 0xFFFF))};
    // The block first takes everything gathered, then split() returns the surplus. Growing 4
    // paragraphs to 7 over a free block of 5 gives 4 + 1 + 5 = 10, and leaves a free block of 10 -
    // 7 - 1 = 2.
    write_block(at, last ? mcb::kLast : mcb::kMiddle, b.owner, uint16_t(available));
    split(at, paragraphs);
    return {segment, kOk, 0};
}

uint16_t Arena::free_owned_by(uint16_t owner) {
    // The whole chain is checked before the first owner changes, so a damaged one is left
    // untouched. The list stays accurate during the loop because only owners are written, not
    // sizes.
    Result<std::vector<ArenaBlock>> blocks = walk();
    if (!blocks.ok()) return blocks.error;
    for (const ArenaBlock& b : blocks.value)
        if (b.owner == owner) {
            memory_.write16(b.mcb, mcb::kOwner, mcb::kFree);
            note_free(b.mcb, b.size);
        }
    return kOk;
}

void Arena::set_name(uint16_t segment, std::string_view name) {
    const uint16_t at = uint16_t(segment - 1);
    // Longer names are cut at 8 bytes and shorter ones padded with zeros; a name of exactly 8 has
    // no terminator.
    for (uint16_t i = 0; i < 8; ++i)
        memory_.write8(at, uint16_t(mcb::kName + i), i < name.size() ? uint8_t(name[i]) : 0);
}

uint16_t Arena::set_owner(uint16_t segment, uint16_t owner) {
    Result<uint16_t> at = find(segment);
    if (!at.ok()) return at.error;
    memory_.write16(at.value, mcb::kOwner, owner);
    // Handing a block to kFree releases it, so the hints must learn of it as they do in free().
    if (owner == mcb::kFree) note_free(at.value, read_block(at.value).size);
    return kOk;
}

}  // namespace platform::dos
