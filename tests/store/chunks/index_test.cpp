// The on-disk hash index: lookups, insertion into primary and overflow
// slots, the geometry of successive expansions, the old-index file, and the
// choices made for damaged or interrupted indexes.
#include <gtest/gtest.h>

#include <vector>

#include "support/chunk_store_fixture.h"

namespace store {
namespace {

using Op = test_support::FakeDos::Op;
using test_support::FakeDos;

// Works on the index through insertentry, findentry and the raw readentry and writeentry.
// Positions are byte offsets into the index file, 35 bytes a slot: the primary slots come first,
// one per bucket, then the overflow slots, linked through nextpos, where 0 ends a chain. A pid's
// bucket is its serial plus its creation time, modulo the bucket count, so the tests choose those
// two numbers to force or avoid collisions.
class IndexTest : public test_support::StoreTest {
protected:
    // A record template as putchunk makes one from a PID table entry.
    Record templ(const Pid& pid, int32_t where = 0x1234, uint8_t flags = kFlagHaspids) {
        // Size and nextpos are left unset here: the size is passed to insertentry separately, and
        // the link is made when the record is placed in a chain.
        Record r;
        r.set_pid(pid);
        r.set_where(where);
        r.bytes[kEntryAttr] = 0x18;
        r.bytes[kEntryAttrmask] = 0xFF;
        r.set_flags(flags);
        return r;
    }
    Record find(const Pid& pid) {
        Record r;
        int32_t at = -1;
        EXPECT_EQ(store.findentry(pid, r, at), 1) << pid.serial();
        return r;
    }
    // Makes no expectation of its own, so it serves for pids that should be absent as well as
    // present.
    bool known(const Pid& pid) {
        Record r;
        int32_t at;
        return store.findentry(pid, r, at) == 1;
    }
};

TEST_F(IndexTest, ANewStoreFindsNothingWithoutReadingTheIndexFile) {
    store.opendb("brr");
    // Counted after the open, so that any difference comes from the two lookups alone.
    int reads = dos.calls(Op::Read), seeks = dos.calls(Op::Seek);
    EXPECT_FALSE(known(pid_of(1, 2)));
    EXPECT_FALSE(known(Pid{}));
    EXPECT_EQ(dos.calls(Op::Read), reads);
    EXPECT_EQ(dos.calls(Op::Seek), seeks);
}

// 100 primary slots and 50 spare ones make 150. The first overflow slot therefore lies at 100 * 35
// = 3500, which is where nextfree starts.
TEST_F(IndexTest, TheFirstInsertionExpandsTo100Buckets) {
    store.opendb("brr");
    Pid a = pid_of(7, 1000);  // hash key 1007: bucket 7
    store.insertentry(templ(a), 9);
    EXPECT_EQ(store.header().bucketcount(), 100);
    EXPECT_EQ(store.header().capacity(), 150);
    EXPECT_EQ(store.header().spare(), 50);
    EXPECT_EQ(store.header().nextfree(), 3500);
    Record r;
    int32_t at = 0;
    ASSERT_EQ(store.findentry(a, r, at), 1);
    EXPECT_EQ(at, 7 * 35);
    EXPECT_EQ(r.size(), 9);
    EXPECT_EQ(r.where(), 0x1234);
    EXPECT_FALSE(dos.exists("oldindex"));
    EXPECT_FALSE(known(Pid{})) << "a free slot never matches the nil PID";
    store.closedb();
    EXPECT_EQ(dos.bytes("index").size(), 150u * 35);
}

// The keys 1007 and 1107 both give bucket 7. The second record goes to 3500, the primary slot at
// 245 links to it, and nextfree moves on by one slot to 3535.
TEST_F(IndexTest, ACollisionTakesTheNextFreeOverflowSlot) {
    store.opendb("brr");
    Pid a = pid_of(7, 1000), b = pid_of(7, 1100);  // both bucket 7 of 100
    store.insertentry(templ(a), 1);
    store.insertentry(templ(b), 2);
    EXPECT_EQ(store.header().spare(), 49);
    EXPECT_EQ(store.header().nextfree(), 3535);
    Record first;
    store.readentry(7 * 35, first);
    EXPECT_EQ(first.nextpos(), 3500);
    Record r;
    int32_t at = 0;
    ASSERT_EQ(store.findentry(b, r, at), 1);
    EXPECT_EQ(at, 3500);
    EXPECT_EQ(r.nextpos(), 0);
}

TEST_F(IndexTest, TheLastSpareSlotIsTakenAndTheNextInsertionExpandsFirst) {
    store.opendb("brr");
    // The first record takes the primary slot of bucket 0 and the other 49 take overflow slots,
    // leaving one of the 50.
    for (int i = 0; i < 50; ++i) store.insertentry(templ(pid_of(0, 100 * i)), 1);  // all bucket 0
    EXPECT_EQ(store.header().spare(), 1);
    store.insertentry(templ(pid_of(0, 100 * 50)), 1);
    EXPECT_EQ(store.header().spare(), 0);
    EXPECT_EQ(store.header().bucketcount(), 100);
    EXPECT_EQ(store.indexfull(), 1);
    store.insertentry(templ(pid_of(5, 0)), 1);  // its primary slot is free, yet it expands
    EXPECT_EQ(store.header().bucketcount(), 350);
    for (int i = 0; i <= 50; ++i) EXPECT_TRUE(known(pid_of(0, 100 * i))) << i;
}

// The expected bucket counts fit two and a half times the old count plus 100, rounded down: 350 *
// 2.5 + 100 = 975. Each capacity is one and a half times its bucket count, as 975 gives 1462.
TEST_F(IndexTest, ExpansionsGive100_350_975_2537BucketsAndKeepEveryRecord) {
    store.opendb("brr");
    std::vector<int32_t> buckets, capacities;
    std::vector<Pid> pids;
    // Goes on after the fourth expansion to fill the 2537 buckets further. The break at 3000
    // bounds the loop, and a fifth expansion before that would add an entry and fail the
    // comparison below.
    for (uint16_t i = 0; buckets.size() < 4 || store.header().bucketcount() == 2537; ++i) {
        if (i > 3000) break;
        int32_t before = store.header().bucketcount();
        // Serials count up as newpid makes them; the time changes now and then.
        Pid p = pid_of(i, 951827696 + i / 7, 0xA000u + i);
        // Position, size and flags are derived from i, so a record mixed up with another during an
        // expansion shows up when they are checked again after the reopen.
        store.insertentry(templ(p, int32_t(i) * 40, uint8_t(i % 2 ? kFlagRoot | kFlagHaspids : 0)), uint16_t(i % 300 + 1));
        pids.push_back(p);
        if (store.header().bucketcount() != before) {
            buckets.push_back(store.header().bucketcount());
            capacities.push_back(store.header().capacity());
        }
    }
    EXPECT_EQ(buckets, (std::vector<int32_t>{100, 350, 975, 2537}));
    EXPECT_EQ(capacities, (std::vector<int32_t>{150, 525, 1462, 3805}));
    store.closedb();
    store.opendb("again");
    for (size_t i = 0; i < pids.size(); ++i) {
        Record r = find(pids[i]);
        EXPECT_EQ(r.where(), int32_t(i) * 40);
        EXPECT_EQ(r.size(), i % 300 + 1);
        EXPECT_EQ(r.attr(), 0x18);
        EXPECT_EQ(r.attrmask(), 0xFF);
        EXPECT_EQ(r.flags(), i % 2 ? kFlagRoot | kFlagHaspids : 0);
    }
    EXPECT_FALSE(dos.exists("oldindex"));
}

// The pid looked up shares bucket 7 but is not stored, so the search must follow the link from 245
// to 245 and still come to an end.
TEST_F(IndexTest, AChainThatPointsToItselfEndsTheSearch) {
    store.opendb("brr");
    store.insertentry(templ(pid_of(7, 1000)), 1);
    Record loop;
    store.readentry(7 * 35, loop);
    loop.set_nextpos(7 * 35);
    store.writeentry(7 * 35, loop);
    EXPECT_FALSE(known(pid_of(7, 1100)));
    EXPECT_TRUE(known(pid_of(7, 1000)));
}

// The chain runs 245, 3500, 245. A lookup may simply answer that the pid is absent, but an
// insertion needs the chain's end to link a new record, so it stops with an error.
TEST_F(IndexTest, ALongerCycleInADamagedIndexEndsTooAndInsertionReportsIt) {
    store.opendb("brr");
    store.insertentry(templ(pid_of(7, 1000)), 1);
    store.insertentry(templ(pid_of(7, 1100)), 1);
    Record second;
    store.readentry(3500, second);
    second.set_nextpos(7 * 35);  // back to the primary slot
    store.writeentry(3500, second);
    EXPECT_FALSE(known(pid_of(7, 1200)));
    EXPECT_EQ(ended([&] { store.insertentry(templ(pid_of(7, 1200)), 1); }), "Called from layer 2");
    EXPECT_NE(streams.out_text().find("index chain damaged"), std::string::npos);
}

// The first insertion expands by way of oldindex. If these three records were still in it, they
// would be carried into the new index as if they were stored objects.
TEST_F(IndexTest, ALeftoverOldIndexFileIsEmptiedBeforeUse) {
    FakeDos::Bytes stale;
    for (uint16_t i = 0; i < 3; ++i) {
        Record r;
        r.set_pid(pid_of(uint16_t(900 + i), 5));
        stale.insert(stale.end(), r.bytes.begin(), r.bytes.end());
    }
    dos.put("oldindex", stale);
    store.opendb("brr");
    store.insertentry(templ(pid_of(1, 1)), 1);
    for (uint16_t i = 0; i < 3; ++i) EXPECT_FALSE(known(pid_of(uint16_t(900 + i), 5)));
    EXPECT_TRUE(known(pid_of(1, 1)));
    EXPECT_EQ(streams.out_text(), "");
}

TEST_F(IndexTest, AReinsertionThatUsesUpTheNewSpareSlotsGrowsAgainAndLosesNothing) {
    // A damaged header that promises one slot over a file of 300 records in
    // use, all of one hash key: no geometry short of 987 buckets holds them.
    FakeDos::Bytes header(44, 0);
    // The header holds little-endian 32-bit numbers: capacity at 0, bucketcount at 4, spare at 8
    // and nextfree at 12.
    header[0] = 1;   // capacity
    header[4] = 1;   // bucketcount
    header[12] = 35; // nextfree; spare 0
    dos.put("pidlam", header);
    FakeDos::Bytes index;
    std::vector<Pid> pids;
    for (uint32_t i = 0; i < 300; ++i) {
        // Just the random part differs, so the hash key is 1003 for each of them and they share a
        // bucket at any size.
        pids.push_back(pid_of(3, 1000, i));
        Record r = templ(pids.back(), int32_t(i));
        r.set_nextpos(int32_t(35 * (i + 1)));
        index.insert(index.end(), r.bytes.begin(), r.bytes.end());
    }
    dos.put("index", index);
    store.opendb("brr");
    Pid extra = pid_of(4, 1000);
    store.insertentry(templ(extra), 1);
    // From 1 bucket the growth goes to 102, 355 and 987. One chain of 300 needs 299 overflow
    // slots: 355 buckets bring 532 - 355 = 177, too few, while 987 bring 1480 - 987 = 493.
    EXPECT_EQ(store.header().bucketcount(), 987);
    EXPECT_EQ(streams.out_text(), "");
    for (uint32_t i = 0; i < 300; ++i) EXPECT_EQ(find(pids[i]).where(), int32_t(i));
    EXPECT_TRUE(known(extra));
}

TEST_F(IndexTest, RecordsLostOnTheWayThroughTheOldIndexAreReported) {
    store.opendb("brr");
    // Keys 0 to 99 fill the primary slots and 100 to 149 collide with the first fifty, using up
    // every spare slot, so the next insertion has to expand.
    for (int i = 0; i < 150; ++i) store.insertentry(templ(pid_of(uint16_t(i), 0)), 1);
    EXPECT_EQ(store.indexfull(), 1);
    dos.fail(Op::Write, 0, "oldindex", 35);  // the copy comes out one record long
    EXPECT_EQ(ended([&] { store.insertentry(templ(pid_of(999, 0)), 1); }), "Called from layer 2");
    // The count before the expansion, 150, is checked against what oldindex really holds, one
    // record, and the difference stops the run instead of passing unnoticed.
    EXPECT_EQ(streams.out_text(),
              "Previous object count 150\nfound 1 used 1 in oldindex file\n"
              " Chunk Management System reports error\n\tObjects lost in expansion\n");
}

}  // namespace
}  // namespace store
