// The PID table: entries of claimblock(35) in emulated memory, 400 buckets
// newest first, iteration, purge and clear, and the hash index beside it.
#include "store/pid_table.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

#include "memory/fakes.h"

namespace store {
namespace {

using testing_fakes::Arena;

// Sets just three parts of a PID; the other bytes stay as a default Pid has them, which the
// printpids test shows as six zero bytes. Since the random part defaults to 1, equal serial and
// time give equal PIDs.
Pid pid_of(uint16_t serial, int32_t time, uint32_t random = 1) {
    Pid p;
    p.set_serial(serial);
    p.set_creation_time(time);
    p.set_random_part(random);
    return p;
}

// Members are built in declaration order, and each needs those above it: the errors take the
// streams and the fatal handler, the blocks take the arena, and the table takes the memory and the
// blocks. Keep that order when adding members.
class PidTableTest : public ::testing::Test {
protected:
    testing_fakes::Streams streams;
    testing_fakes::ThrowingFatal fatal;
    Arena arena;
    memory::StoreError errors{streams, fatal};
    memory::Blocks blocks{arena, streams, errors};
    std::unique_ptr<platform::Memory> m = std::make_unique<platform::Memory>();
    PidTable table{*m, blocks, streams};

    std::vector<platform::FarPtr> all() {
        std::vector<platform::FarPtr> out;
        platform::FarPtr p;
        // pidfirst and pidnext return whether there is an entry and leave it in p, which pidnext
        // also uses as its position. The table must therefore not change during this walk.
        for (bool more = table.pidfirst(p); more; more = table.pidnext(p)) out.push_back(p);
        return out;
    }
};

TEST_F(PidTableTest, EntriesAre35ByteBlocksInEmulatedMemory) {
    Pid a = pid_of(0x0102, 0x11223344);
    platform::FarPtr e = table.pidinsert(a);
    // With offset 0, the field constants can be used directly as offsets in e.seg, as the checks
    // below do.
    EXPECT_EQ(e.off, 0);
    EXPECT_EQ(arena.size_of(e.seg), 3);  // claimblock(35): 35/16 + 1 paragraphs
    uint32_t at = e.address();
    for (uint32_t i = 0; i < 16; ++i) EXPECT_EQ(m->read8(at + i), a.bytes[i]);
    EXPECT_EQ(m->read8(at + kEntryFlags), 0);
    // A null far pointer ends a chain, and this entry is alone in its bucket.
    EXPECT_EQ(m->read_far(e.seg, kEntryChain), (platform::FarPtr{}));
    EXPECT_EQ(table.pidlookup(a), e);
}

TEST_F(PidTableTest, NewEntriesGoToTheHeadOfTheirBucket) {
    // 400 apart in hash key: one bucket. A third PID in another bucket.
    Pid first = pid_of(1, 1000), second = pid_of(1, 1400), other = pid_of(2, 1000);
    ASSERT_EQ(PidTable::bucket_of(first), PidTable::bucket_of(second));
    platform::FarPtr e1 = table.pidinsert(first);
    platform::FarPtr e2 = table.pidinsert(second);
    platform::FarPtr e3 = table.pidinsert(other);
    EXPECT_EQ(EntryRef(*m, e2).chain(), e1);  // the chain runs newest first
    EXPECT_EQ(all(), (std::vector<platform::FarPtr>{e2, e1, e3}));
    EXPECT_EQ(table.pidlookup(first), e1);
    EXPECT_EQ(table.pidlookup(second), e2);
    // Differs from the first PID only in its random part, 2 instead of 1, so a match on serial and
    // time alone would return e1.
    EXPECT_EQ(table.pidlookup(pid_of(1, 1000, 2)), (platform::FarPtr{})) << "all 16 bytes count";
    EXPECT_TRUE(table.index_agrees());
}

TEST_F(PidTableTest, IterationGoesFromBucket0To399) {
    std::vector<int> buckets;
    // With serial 0 the time itself is the bucket number here. The times are inserted out of order
    // and include both end buckets, 0 and 399.
    for (int32_t t : {399, 0, 250, 5, 398}) table.pidinsert(pid_of(0, t));
    for (platform::FarPtr p : all()) buckets.push_back(PidTable::bucket_of(EntryRef(*m, p).pid()));
    EXPECT_EQ(buckets, (std::vector<int>{0, 5, 250, 398, 399}));
    // Shares the memory and blocks of the filled table but must not see its five entries.
    PidTable empty(*m, blocks, streams);
    platform::FarPtr p;
    EXPECT_FALSE(empty.pidfirst(p));
}

TEST_F(PidTableTest, DeadEntriesAreFoundUntilPurgedAndThenReleased) {
    std::vector<Pid> pids;
    std::vector<platform::FarPtr> entries;
    for (uint16_t i = 0; i < 30; ++i) {
        pids.push_back(pid_of(i, 400 * (i % 3)));  // three PIDs per bucket on average
        entries.push_back(table.pidinsert(pids.back()));
    }
    std::set<size_t> dead = {0, 3, 4, 17, 29};
    // A second flag is set beside the dead one, so the purge has to test the bit and not compare
    // the whole flag value.
    for (size_t i : dead) EntryRef(*m, entries[i]).set_flags(kFlagDead | kFlagHaspids);
    for (size_t i : dead) EXPECT_EQ(table.pidlookup(pids[i]), entries[i]);
    size_t before = arena.live();
    table.pidpurge();
    // Each entry is one arena block, so the count falls from 30 to 25.
    EXPECT_EQ(arena.live(), before - dead.size());
    for (size_t i = 0; i < pids.size(); ++i)
        EXPECT_EQ(table.pidlookup(pids[i]) == platform::FarPtr{}, dead.count(i) == 1) << i;
    EXPECT_EQ(all().size(), pids.size() - dead.size());
    EXPECT_TRUE(table.index_agrees());
}

TEST_F(PidTableTest, ClearReleasesEveryEntryAndEmptiesTheTable) {
    for (uint16_t i = 0; i < 50; ++i) table.pidinsert(pid_of(i, 7));
    table.pidclear();
    // Only table entries were allocated from this arena, so a single leaked entry would show here.
    EXPECT_EQ(arena.live(), 0u);
    platform::FarPtr p;
    EXPECT_FALSE(table.pidfirst(p));
    EXPECT_EQ(table.pidlookup(pid_of(3, 7)), (platform::FarPtr{}));
    EXPECT_FALSE(table.contains(pid_of(3, 7)));
    EXPECT_TRUE(table.index_agrees());
}

// The one re-entry: the entry's block request may run a collection that
// purges the table; the new entry must still land at the head of its bucket.
TEST_F(PidTableTest, InsertReadsTheBucketHeadAfterTheBlockRequest) {
    struct Purger : memory::Reclaimer {
        PidTable* table = nullptr;
        platform::Memory* m = nullptr;
        void collect(uint16_t) override {
            platform::FarPtr p;
            // Marks everything first and purges afterwards, because purging inside the loop would
            // release the entry from which pidnext continues.
            for (bool more = table->pidfirst(p); more; more = table->pidnext(p))
                EntryRef(*m, p).set_flags(kFlagDead);
            table->pidpurge();
        }
        void stabilise() override {}
    } purger;
    purger.table = &table;
    purger.m = m.get();
    blocks.set_reclaimer(&purger);
    // Each insert makes one block request, so these 500 stay just short of a collection and the
    // next insert triggers it.
    for (int i = 0; i < 500; ++i) table.pidinsert(pid_of(uint16_t(i), 0));  // the 501st request collects
    Pid last = pid_of(0, 400);  // bucket 0, like pid_of(0, 0)
    platform::FarPtr e = table.pidinsert(last);
    EXPECT_EQ(all(), (std::vector<platform::FarPtr>{e}));
    // A bucket head read before the block request would show up here as a link to an entry the
    // collection has already released.
    EXPECT_EQ(EntryRef(*m, e).chain(), (platform::FarPtr{}));
    EXPECT_TRUE(table.index_agrees());
}

TEST_F(PidTableTest, PrintpidsDumpsEveryEntry) {
    // The time is 12:34:56 UTC on 29 February 2000, a leap day.
    Pid a = pid_of(0x00AB, 951827696, 0x236A5286);
    platform::FarPtr e = table.pidinsert(a);
    m->write16(e.seg, kEntrySizeField, 0x1C);
    // The offset comes first in the braces, while the dump prints the segment first, hence 2345:0.
    m->write_far(e.seg, kEntryWhere, {0x0000, 0x2345});
    EntryRef(*m, e).set_flags(0x21);
    table.printpids();
    EXPECT_EQ(streams.out_text,
              "pids are:-\nTue Feb 29 12:34:56 2000 00ab:00 00 00 00 00 00:236a5286 size 1c @2345:0 21\n");
}

}  // namespace
}  // namespace store
