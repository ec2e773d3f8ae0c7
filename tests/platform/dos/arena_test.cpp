// The MCB chain: first fit, splitting and merging, and DOS's errors 7, 8
// and 9, checked against the MCB bytes in memory.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/dos/arena.h"
#include "platform/dos/layout.h"

namespace platform::dos {
namespace {

// A block's data starts one paragraph behind its MCB, so the lowest segment an allocation can
// return is 1001h, and segment - 1 is the MCB of a block.
constexpr uint16_t kFirst = 0x1000;
constexpr uint16_t kTop = 0x2000;  // 0FFFh paragraphs for blocks after the first MCB

// Gives each test its own memory and a fresh arena, so expected addresses can be worked out from
// kFirst alone. Tests change MCB bytes through memory directly, and the arena must notice, because
// the chain in memory is what it is judged by.
class ArenaTest : public ::testing::Test {
protected:
    // Must stay declared before arena: members are initialised in declaration order, and arena's
    // initialiser dereferences this pointer.
    std::unique_ptr<Memory> memory = std::make_unique<Memory>();
    Arena arena{*memory, kFirst, kTop};

    // These three take the segment of the MCB itself, one below the segment that allocate returns.
    uint8_t signature(uint16_t mcb) { return memory->read8(mcb, mcb::kSignature); }
    uint16_t owner(uint16_t mcb) { return memory->read16(mcb, mcb::kOwner); }
    uint16_t size(uint16_t mcb) { return memory->read16(mcb, mcb::kSize); }
};

TEST_F(ArenaTest, FreshArenaIsOneLastBlockUpToTheTop) {
    EXPECT_EQ(signature(kFirst), 'Z');
    EXPECT_EQ(owner(kFirst), 0);
    // The MCB takes one paragraph of its own, so 2000h - 1000h - 1 = FFFh are left, and MCB + 1 +
    // size lands exactly on kTop.
    EXPECT_EQ(size(kFirst), kTop - kFirst - 1);
}

TEST_F(ArenaTest, AllocationSplitsTheBlockAndWritesRealMcbs) {
    Allocation a = arena.allocate(0x10, 0x0777);
    ASSERT_TRUE(a.ok());
    EXPECT_EQ(a.segment, kFirst + 1);
    EXPECT_EQ(signature(kFirst), 'M');
    EXPECT_EQ(owner(kFirst), 0x0777);
    EXPECT_EQ(size(kFirst), 0x10);
    // The new MCB follows the 10h paragraphs of the block: 1000h + 1 + 10h = 1011h. The free rest
    // behind it is 2000h - 1011h - 1 = FEEh paragraphs.
    const uint16_t rest = kFirst + 0x11;
    EXPECT_EQ(signature(rest), 'Z');
    EXPECT_EQ(owner(rest), 0);
    EXPECT_EQ(size(rest), kTop - rest - 1);
}

// The blocks land at 1001h, 1022h and 1043h, each 20h paragraphs plus one for the next MCB. b
// stays in use, so the holes at a and c cannot merge with each other.
TEST_F(ArenaTest, FirstFitReusesTheFirstHoleThatIsLargeEnough) {
    Allocation a = arena.allocate(0x20, 1);
    Allocation b = arena.allocate(0x20, 1);
    Allocation c = arena.allocate(0x20, 1);
    ASSERT_TRUE(a.ok() && b.ok() && c.ok());
    ASSERT_EQ(arena.free(a.segment), kOk);
    ASSERT_EQ(arena.free(c.segment), kOk);  // merges with the free rest behind it
    // Splitting the 20h hole costs an MCB, so 20h - 8 - 1 = 17h paragraphs stay free behind this
    // block.
    Allocation small = arena.allocate(0x08, 1);
    EXPECT_EQ(small.segment, a.segment);
    Allocation big = arena.allocate(0x100, 1);  // too big for the hole left at a
    EXPECT_EQ(big.segment, c.segment);
}

// Releasing b first joins it to the free rest behind it, and releasing a then joins a to that
// larger block. The request for FFFh paragraphs can only succeed if no MCB is left in between. It
// fits exactly, so nothing is split off and the first MCB is the last one again, marked 'Z'.
TEST_F(ArenaTest, FreedNeighboursMergeIntoOneBlock) {
    Allocation a = arena.allocate(0x20, 1);
    Allocation b = arena.allocate(0x20, 1);
    ASSERT_EQ(arena.free(b.segment), kOk);
    ASSERT_EQ(arena.free(a.segment), kOk);
    Allocation whole = arena.allocate(kTop - kFirst - 1, 1);
    ASSERT_TRUE(whole.ok());
    EXPECT_EQ(whole.segment, kFirst + 1);
    EXPECT_EQ(signature(kFirst), 'Z');
}

// a is at 1001h and b at 1402h, so the MCB of the rest is at 1502h and the rest holds 2000h -
// 1502h - 1 = AFDh paragraphs. That beats the 400h hole, so the largest block is not the first
// free one in the chain.
TEST_F(ArenaTest, ShortageGivesError8WithTheLargestFreeBlock) {
    Allocation a = arena.allocate(0x400, 1);
    Allocation b = arena.allocate(0x100, 1);
    ASSERT_TRUE(a.ok() && b.ok());
    ASSERT_EQ(arena.free(a.segment), kOk);
    // Holes: 400h at a, and the rest behind b.
    const uint16_t rest = uint16_t(kTop - (b.segment + 0x100) - 1);
    Allocation c = arena.allocate(0x1000, 1);
    EXPECT_EQ(c.error, kNotEnoughMemory);
    EXPECT_EQ(c.largest, std::max<uint16_t>(0x400, rest));
    Result<uint16_t> largest = arena.largest_free();
    EXPECT_EQ(largest.value, c.largest);
    // The reported size must be usable as it stands: a program that asks again for exactly that
    // many paragraphs gets them.
    EXPECT_TRUE(arena.allocate(c.largest, 1).ok());
}

TEST_F(ArenaTest, ReleaseOfWhatIsNoUsedBlockGivesError9) {
    Allocation a = arena.allocate(0x20, 1);
    ASSERT_TRUE(a.ok());
    EXPECT_EQ(arena.free(uint16_t(a.segment + 1)), kInvalidBlock);  // inside the block
    EXPECT_EQ(arena.free(0x0500), kInvalidBlock);                   // below the arena
    EXPECT_EQ(arena.free(0xB000), kInvalidBlock);                   // above it
    // The refused calls before this must have left the block alone, or this valid release would
    // fail.
    ASSERT_EQ(arena.free(a.segment), kOk);
    EXPECT_EQ(arena.free(a.segment), kInvalidBlock);                // released twice
    EXPECT_EQ(arena.resize(0x0500, 1).error, kInvalidBlock);
}

// The chain steps from 1000h straight to 1021h and never visits the fake MCB at 1005h. A release
// that only looked at the paragraph before the given segment would accept it, so the block has to
// be found by following the chain.
TEST_F(ArenaTest, LookalikeMcbInsideABlockIsNoBlock) {
    Allocation a = arena.allocate(0x20, 1);
    ASSERT_TRUE(a.ok());
    // Data that looks like a used MCB, inside a's own paragraphs.
    const uint16_t fake = uint16_t(a.segment + 4);
    memory->write8(fake, mcb::kSignature, 'M');
    memory->write16(fake, mcb::kOwner, 1);
    memory->write16(fake, mcb::kSize, 2);
    EXPECT_EQ(arena.free(uint16_t(fake + 1)), kInvalidBlock);
    EXPECT_EQ(owner(uint16_t(a.segment - 1)), 1);
}

// Each block uses three paragraphs, two of data and one MCB, so block i starts at 1001h + 3 * i.
// The nine released blocks have used neighbours on both sides and stay separate holes of 2.
TEST_F(ArenaTest, FirstFitHoldsAcrossManyBlocksAndReleases) {
    std::vector<uint16_t> blocks;
    for (int i = 0; i < 100; ++i) blocks.push_back(arena.allocate(2, 1).segment);
    for (int i = 10; i < 100; i += 10) ASSERT_EQ(arena.free(blocks[size_t(i)]), kOk);
    // Each request takes the lowest hole that fits, in address order.
    for (int i = 10; i < 100; i += 10) EXPECT_EQ(arena.allocate(2, 1).segment, blocks[size_t(i)]);
    // All nine holes are filled again, so this one comes from the rest behind the last block: 2
    // paragraphs of data and 1 MCB further on.
    EXPECT_EQ(arena.allocate(2, 1).segment, uint16_t(blocks.back() + 3));
    ASSERT_EQ(arena.free(blocks[3]), kOk);
    ASSERT_EQ(arena.free(blocks[4]), kOk);  // two neighbours make one hole of 5
    EXPECT_EQ(arena.allocate(5, 1).segment, blocks[3]);
}

TEST_F(ArenaTest, DamagedChainGivesError7Everywhere) {
    Allocation a = arena.allocate(0x20, 1);
    Allocation b = arena.allocate(0x20, 1);
    ASSERT_TRUE(a.ok() && b.ok());
    // Only b's MCB is damaged; the one before it is intact. The calls below must still fail, even
    // the release of b, whose segment is right.
    memory->write8(uint16_t(b.segment - 1), mcb::kSignature, 'X');
    EXPECT_EQ(arena.allocate(0x40, 1).error, kArenaTrashed);
    EXPECT_EQ(arena.free(b.segment), kArenaTrashed);
    EXPECT_EQ(arena.resize(b.segment, 0x10).error, kArenaTrashed);
    EXPECT_EQ(arena.largest_free().error, kArenaTrashed);
    EXPECT_EQ(arena.walk().error, kArenaTrashed);
    // 'M' is the right mark because the free rest follows b. With it restored the release works,
    // so the failed calls did not spoil the chain.
    memory->write8(uint16_t(b.segment - 1), mcb::kSignature, 'M');
    EXPECT_EQ(arena.free(b.segment), kOk);
}

TEST_F(ArenaTest, SizeThatRunsPastTheTopIsDamage) {
    Allocation a = arena.allocate(0x20, 1);
    ASSERT_TRUE(a.ok());
    // The signature stays valid, but the next MCB would be at 1000h + 1 + 2000h = 3001h, beyond
    // kTop at 2000h.
    memory->write16(uint16_t(a.segment - 1), mcb::kSize, 0x2000);
    EXPECT_EQ(arena.allocate(0x10, 1).error, kArenaTrashed);
}

TEST_F(ArenaTest, ResizeGrowsIntoFreeSpaceAndShrinksInPlace) {
    Allocation a = arena.allocate(0x20, 1);
    Allocation b = arena.allocate(0x20, 1);
    Allocation c = arena.allocate(0x20, 1);
    ASSERT_EQ(arena.free(b.segment), kOk);
    // Grows over b's 20h paragraphs and its MCB, no further.
    Allocation grown = arena.resize(a.segment, 0x41);
    ASSERT_TRUE(grown.ok());
    EXPECT_EQ(size(uint16_t(a.segment - 1)), 0x41);
    Allocation too_far = arena.resize(a.segment, 0x42);
    EXPECT_EQ(too_far.error, kNotEnoughMemory);
    EXPECT_EQ(too_far.largest, 0x41);
    // Shrinking frees the tail as a block of its own.
    ASSERT_TRUE(arena.resize(a.segment, 0x10).ok());
    const uint16_t tail = uint16_t(a.segment + 0x10);
    EXPECT_EQ(owner(tail), 0);
    // The new MCB comes out of the released part: 41h - 10h - 1 = 30h. From 1011h that leads to
    // 1011h + 1 + 30h = 1042h, c's MCB, so the chain stays closed.
    EXPECT_EQ(size(tail), 0x30);
    EXPECT_EQ(signature(tail), 'M');
    EXPECT_EQ(uint16_t(tail + 1 + size(tail)), uint16_t(c.segment - 1));
}

// The released tail alone would be an 'M' block of 0Fh paragraphs. Merged with the rest at 1021h
// it becomes the last block, FEEh paragraphs up to kTop.
TEST_F(ArenaTest, ShrinkingMergesWithTheFreeRestBehind) {
    Allocation a = arena.allocate(0x20, 1);
    ASSERT_TRUE(arena.resize(a.segment, 0x10).ok());
    const uint16_t tail = uint16_t(a.segment + 0x10);
    EXPECT_EQ(signature(tail), 'Z');
    EXPECT_EQ(size(tail), kTop - tail - 1);
}

TEST_F(ArenaTest, ReleasingAnOwnerFreesOnlyItsBlocks) {
    Allocation a = arena.allocate(0x20, 5);
    Allocation b = arena.allocate(0x20, 6);
    Allocation c = arena.allocate(0x20, 5);
    ASSERT_EQ(arena.free_owned_by(5), kOk);
    EXPECT_EQ(owner(uint16_t(a.segment - 1)), 0);
    EXPECT_EQ(owner(uint16_t(b.segment - 1)), 6);
    // c merges with the free rest behind it, but the lower MCB survives a merge, so its owner can
    // still be read here.
    EXPECT_EQ(owner(uint16_t(c.segment - 1)), 0);
}

}  // namespace
}  // namespace platform::dos
