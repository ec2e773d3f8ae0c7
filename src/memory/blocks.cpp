// The memory block manager over the DOS memory services.
#include "memory/blocks.h"

#include "platform/dos/errors.h"

namespace memory {

using platform::dos::kArenaTrashed;

bool Blocks::request(uint16_t bytes, uint16_t& segment) {
    // The added paragraph covers the remainder the division drops: 20 bytes take 2 paragraphs, an
    // exact 32 take 3, and 0 still takes 1.
    DosMemory::Allocation a = dos_.allocate(uint16_t(bytes / 16 + 1));
    if (a.error == 0) {
        segment = a.segment;
        return true;
    }
    if (a.error == kArenaTrashed) storeerror_("memory control blocks destroyed ");
    last_shortfall_ = a.largest;
    return false;
}

void Blocks::collect() {
    if (reclaimer_) reclaimer_->collect(0);
}

void Blocks::stabilise() {
    if (reclaimer_) reclaimer_->stabilise();
}

platform::FarPtr Blocks::claimblock(uint16_t bytes) {
    // The test sees the value before the decrement: 500 calls bring it from 500 to 0, the next
    // finds 0, leaves -1 and must reset it.
    if (countdown_-- == 0) {
        countdown_ = kCollectionInterval;
        collect();
    }
    uint16_t segment = 0;
    if (request(bytes, segment)) return {0, segment};
    collect();
    if (request(bytes, segment)) return {0, segment};
    stabilise();
    if (request(bytes, segment)) return {0, segment};

    out_.printf("\nAttempt to claim %u bytes", unsigned(bytes));
    // Each failed request overwrites this figure, so it describes memory after the stabilise, not
    // at the first attempt.
    out_.printf(" Memory available %d\n", int(memoryavailable()));
    // No return value follows, so this report must not come back.
    storeerror_("Heap overflow ");
}

void Blocks::dosfreeseg(platform::FarPtr block) {
    uint16_t error = dos_.release(block.seg);
    if (error == 0) return;
    if (error == kArenaTrashed) storeerror_("memory control blocks destroyed ");
    storeerror_("illegal dosfreeseg call");
}

}  // namespace memory
