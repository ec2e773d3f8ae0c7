// The PID table: entries of claimblock(35) in emulated memory, 400 buckets
// newest first, iteration, purge and clear, the collector's purge from a
// recorded walk, and the hash index beside it.
#include "store/pids/pid_table.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <set>
#include <unordered_map>
#include <vector>

#include "store/layer3/object_store.h"
#include "store/pids/pid_index.h"
#include "support/fakes.h"
#include "support/recording_streams.h"

namespace store {
namespace {

using test_support::Arena;

Pid pid_of(uint16_t serial, int32_t time, uint32_t random = 1) {
    Pid p;
    p.set_serial(serial);
    p.set_creation_time(time);
    p.set_random_part(random);
    return p;
}

// The fake arena, noting every release in order.
struct RecordingArena : Arena {
    std::vector<uint16_t> released;
    uint16_t release(uint16_t segment) override {
        released.push_back(segment);
        return Arena::release(segment);
    }
};

// A table with everything it is wired to.
struct WiredTable {
    test_support::RecordingStreams streams;
    test_support::ThrowingFatal fatal;
    RecordingArena arena;
    base::FatalReport storeerror = storeerror_report(fatal, streams.err);
    memory::Blocks blocks{arena, streams.out, storeerror};
    std::unique_ptr<platform::Memory> m = std::make_unique<platform::Memory>();
    PidTable table{*m, blocks, streams.out};
};

class PidTableTest : public ::testing::Test, protected WiredTable {
protected:
    std::vector<platform::FarPtr> all() {
        std::vector<platform::FarPtr> out;
        platform::FarPtr p;
        for (bool more = table.pidfirst(p); more; more = table.pidnext(p)) out.push_back(p);
        return out;
    }
};

TEST_F(PidTableTest, EntriesAre35ByteBlocksInEmulatedMemory) {
    Pid a = pid_of(0x0102, 0x11223344);
    platform::FarPtr e = table.pidinsert(a);
    EXPECT_EQ(e.off, 0);
    EXPECT_EQ(arena.size_of(e.seg), 3);  // claimblock(35): 35/16 + 1 paragraphs
    uint32_t at = e.address();
    for (uint32_t i = 0; i < 16; ++i) EXPECT_EQ(m->read8(at + i), a.bytes[i]);
    EXPECT_EQ(m->read8(at + kEntryFlags), 0);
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
    EXPECT_EQ(table.pidlookup(pid_of(1, 1000, 2)), (platform::FarPtr{})) << "all 16 bytes count";
    EXPECT_TRUE(table.index_agrees());
}

TEST_F(PidTableTest, IterationGoesFromBucket0To399) {
    std::vector<int> buckets;
    for (int32_t t : {399, 0, 250, 5, 398}) table.pidinsert(pid_of(0, t));
    for (platform::FarPtr p : all()) buckets.push_back(PidTable::bucket_of(EntryRef(*m, p).pid()));
    EXPECT_EQ(buckets, (std::vector<int>{0, 5, 250, 398, 399}));
    PidTable empty(*m, blocks, streams.out);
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
    for (size_t i : dead) EntryRef(*m, entries[i]).set_flags(kFlagDead | kFlagHaspids);
    for (size_t i : dead) EXPECT_EQ(table.pidlookup(pids[i]), entries[i]);
    size_t before = arena.live();
    table.pidpurge();
    EXPECT_EQ(arena.live(), before - dead.size());
    for (size_t i = 0; i < pids.size(); ++i)
        EXPECT_EQ(table.pidlookup(pids[i]) == platform::FarPtr{}, dead.count(i) == 1) << i;
    EXPECT_EQ(all().size(), pids.size() - dead.size());
    EXPECT_TRUE(table.index_agrees());
}

TEST_F(PidTableTest, ClearReleasesEveryEntryAndEmptiesTheTable) {
    for (uint16_t i = 0; i < 50; ++i) table.pidinsert(pid_of(i, 7));
    table.pidclear();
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
            for (bool more = table->pidfirst(p); more; more = table->pidnext(p))
                EntryRef(*m, p).set_flags(kFlagDead);
            table->pidpurge();
        }
        void stabilise() override {}
    } purger;
    purger.table = &table;
    purger.m = m.get();
    blocks.set_reclaimer(&purger);
    for (int i = 0; i < 500; ++i) table.pidinsert(pid_of(uint16_t(i), 0));  // the 501st request collects
    Pid last = pid_of(0, 400);  // bucket 0, like pid_of(0, 0)
    platform::FarPtr e = table.pidinsert(last);
    EXPECT_EQ(all(), (std::vector<platform::FarPtr>{e}));
    EXPECT_EQ(EntryRef(*m, e).chain(), (platform::FarPtr{}));
    EXPECT_TRUE(table.index_agrees());
}

TEST_F(PidTableTest, PrintpidsDumpsEveryEntry) {
    Pid a = pid_of(0x00AB, 951827696, 0x236A5286);
    platform::FarPtr e = table.pidinsert(a);
    m->write16(e.seg, kEntrySizeField, 0x1C);
    m->write_far(e.seg, kEntryWhere, {0x0000, 0x2345});
    EntryRef(*m, e).set_flags(0x21);
    table.printpids();
    EXPECT_EQ(streams.out_text(),
              "pids are:-\nTue Feb 29 12:34:56 2000 00ab:00 00 00 00 00 00:236a5286 size 1c @2345:0 21\n");
}

// The collector's purge from a recorded walk (list, purge_listed) against
// pidpurge on an identical table: the same links in emulated memory, the
// same blocks released in the same order, the same index.
struct Table : WiredTable {
    std::vector<platform::FarPtr> entries;

    // 40 entries over 8 buckets (five to a chain), and one PID held twice.
    void fill() {
        for (uint16_t i = 0; i < 40; ++i)
            entries.push_back(table.pidinsert(pid_of(uint16_t(i % 8), 400 * (i / 8), i)));
        entries.push_back(table.pidinsert(pid_of(3, 800, 19)));  // the same PID as entry 19
    }
    void kill(const std::set<size_t>& dead) {
        for (size_t i : dead) EntryRef(*m, entries[i]).set_flags(kFlagDead);
    }
};

struct PurgeCase {
    const char* what;
    std::set<size_t> dead;
};

TEST(PidTableListed, PurgeFromTheRecordedWalkIsPidpurge) {
    // Chains run newest first: entries 32, 24, 16, 8, 0 form bucket 0's chain.
    const std::vector<PurgeCase> cases = {
        {"nothing dead", {}},
        {"bucket heads", {32, 33, 39}},
        {"chain tails", {0, 1, 7}},
        {"middles, apart and in runs", {16, 9, 17, 25, 2, 10, 18}},
        {"a whole chain", {0, 8, 16, 24, 32}},
        {"all but the last of a chain", {8, 16, 24, 32}},
        {"the newer of a PID held twice", {40}},
        {"the older of a PID held twice", {19}},
        {"everything", {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13,
                        14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27,
                        28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40}},
    };
    for (const PurgeCase& c : cases) {
        SCOPED_TRACE(c.what);
        Table walked, listed;
        walked.fill();
        listed.fill();
        walked.kill(c.dead);
        listed.kill(c.dead);

        std::vector<PidTable::Listed> record;
        listed.table.list(record);
        std::vector<uint32_t> dead_at;
        for (uint32_t k = 0; k < record.size(); ++k) {
            EXPECT_EQ(record[k].bucket, PidTable::bucket_of(EntryRef(*listed.m, record[k].entry).pid()));
            if (EntryRef(*listed.m, record[k].entry).flags() & kFlagDead) dead_at.push_back(k);
        }
        ASSERT_EQ(dead_at.size(), c.dead.size());

        walked.table.pidpurge();
        listed.table.purge_listed(record, dead_at);

        EXPECT_EQ(listed.arena.released, walked.arena.released);
        EXPECT_EQ(std::memcmp(listed.m->ram(), walked.m->ram(), platform::kMemorySize), 0);
        EXPECT_EQ(listed.table.size(), walked.table.size());
        EXPECT_TRUE(listed.table.index_agrees());
        for (size_t i = 0; i < listed.entries.size(); ++i) {
            const Pid pid = EntryRef(*walked.m, walked.entries[i]).pid();
            EXPECT_EQ(listed.table.pidlookup(pid), walked.table.pidlookup(pid)) << i;
        }
    }
}

TEST(PidTableListed, ListIsTheOrderOfPidfirstAndPidnext) {
    Table t;
    t.fill();
    std::vector<platform::FarPtr> iterated;
    platform::FarPtr p;
    for (bool more = t.table.pidfirst(p); more; more = t.table.pidnext(p)) iterated.push_back(p);
    std::vector<PidTable::Listed> record;
    t.table.list(record);
    ASSERT_EQ(record.size(), iterated.size());
    for (size_t k = 0; k < record.size(); ++k) EXPECT_EQ(record[k].entry, iterated[k]) << k;
}

// The flat hash index: inserts and removals in a random order, many of them clustered on nearby
// hashes, checked against a plain map after every step; the index grows
// several times on the way.
TEST(PidIndex, AgreesWithAMapThroughGrowthAndRemovals) {
    PidIndex index;
    std::unordered_map<Pid, PidIndex::Known, PidHash> model;
    std::vector<Pid> pool;
    for (uint32_t i = 0; i < 6000; ++i) pool.push_back(pid_of(uint16_t(i), int32_t(i / 7), i * 2654435761u));
    std::mt19937 rng(7);
    for (int step = 0; step < 40000; ++step) {
        const Pid& pid = pool[rng() % (step < 20000 ? pool.size() : 900)];
        if (rng() % 3 != 0) {
            PidIndex::Known& k = index.insert(pid);
            k.first = {uint16_t(step), uint16_t(step >> 16)};
            ++k.count;
            PidIndex::Known& mk = model[pid];
            mk.first = k.first;
            ++mk.count;
        } else if (PidIndex::Known* k = index.find(pid)) {
            ASSERT_TRUE(model.count(pid));
            index.erase(k);
            model.erase(pid);
        } else {
            ASSERT_FALSE(model.count(pid)) << step;
        }
        ASSERT_EQ(index.size(), model.size());
    }
    for (const Pid& pid : pool) {
        const PidIndex::Known* k = index.find(pid);
        auto it = model.find(pid);
        ASSERT_EQ(k != nullptr, it != model.end());
        if (k) {
            EXPECT_EQ(k->count, it->second.count);
            EXPECT_EQ(k->first, it->second.first);
        }
    }
    index.clear();
    EXPECT_EQ(index.size(), 0u);
    EXPECT_EQ(index.find(pool[0]), nullptr);
}

}  // namespace
}  // namespace store
