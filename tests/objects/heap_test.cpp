// The object heap: creation, sizes, attributes, the copy operations, and
// objects coming back from the store after a stabilisation.
#include "support/heap_fixture.h"

namespace {

using store::kFlagHaspids;
using store::kFlagRoot;
using store::kFlagStored;
using test_support::HeapTest;

// The limits themselves, 1 and 30000, are accepted, and their nearest neighbours outside are
// refused. 65535 must be shown as such, not as -1, so the size is treated as unsigned.
TEST_F(HeapTest, ObjectSizesOutsideOneTo30000EndTheProgram) {
    struct Case {
        uint16_t size;
        const char* shown;  // "" when the object is made
    } cases[] = {
        {0, "size = 0 "}, {30001, "size = 30001 "}, {65535, "size = 65535 "}, {1, ""}, {30000, ""}};
    for (const Case& c : cases) {
        streams.clear();
        // With the flag already set, the error routine skips heapend and closedb, so the same heap
        // and store can serve the remaining cases.
        fatal.terminated = true;  // the report only; no termination here
        std::string end = ended([&] { heap.newobject(c.size, false, cell(0)); });
        if (*c.shown) {
            EXPECT_EQ(end, "called from layer 3") << c.size;
            EXPECT_EQ(streams.out_text(), c.shown);
            EXPECT_NE(streams.err_text().find("\n\t  illegal object size \n"), std::string::npos);
        } else {
            EXPECT_EQ(end, "(returned)") << c.size;
            EXPECT_EQ(heap.objsize(cell(0)), c.size);
        }
    }
}

TEST_F(HeapTest, NewObjectIsZeroWithAttributeZeroAndMaskFF) {
    // Leave non-zero bytes where the block will be, so the zeroing shows.
    for (uint32_t a = 0x20000; a < 0x20000 + 4096; ++a) mem().write8(a, 0xAB);
    // The second round makes another object and overwrites cell(0). Only the haspids flag may
    // differ between the two; attribute, mask and zeroed contents are the same.
    for (bool haspids : {false, true}) {
        store::Pid p = make(0, 100, haspids);
        const platform::FarPtr at = heap.objaddr(cell(0));
        EXPECT_EQ(at.off, 0);
        for (uint32_t i = 0; i < 100; ++i) ASSERT_EQ(mem().read8(at.address() + i), 0) << i;
        EXPECT_EQ(heap.attribute(p), 0);
        EXPECT_EQ(heap.flags(p), haspids ? kFlagHaspids : 0);
        store::EntryRef e(mem(), table.pidlookup(p));
        EXPECT_EQ(mem().read8(e.linear() + store::kEntryAttrmask), 0xFF);
        // The block is sized for the 100 bytes alone, 7 paragraphs, and the data starts at offset
        // 0. The attribute mask is kept in the table entry, outside the object's block.
        EXPECT_EQ(arena.size_of(at.seg), 100 / 16 + 1);
    }
}

TEST_F(HeapTest, SetattrAndsWithTheMaskAndGivesBackTheOldByte) {
    make(0, 28);
    mem().write8(cell(5), 0x18);
    // This form takes the new attribute from the cell and leaves the old one in the same cell, so
    // the caller's value is overwritten. The mask is still FF here and 0x18 passes unchanged.
    heap.setattr(cell(0), cell(5));
    EXPECT_EQ(mem().read8(cell(5)), 0);  // the previous attribute
    heap.getattr(cell(0), cell(6));
    EXPECT_EQ(mem().read8(cell(6)), 0x18);
    EXPECT_EQ(mem().read8(cell(6) + 1), 0);

    store::EntryRef e(mem(), table.pidlookup(pid(cell(0))));
    mem().write8(e.linear() + store::kEntryAttrmask, 0x0F);
    // The mask applies to the new value only: 0xFC & 0x0F = 0x0C is stored, while the old 0x18 is
    // returned as it was.
    EXPECT_EQ(heap.setattr(pid(cell(0)), 0xFC), 0x18);
    EXPECT_EQ(heap.attribute(pid(cell(0))), 0x0C);
}

TEST_F(HeapTest, CopiesReachTheGivenOffsets) {
    store::Pid a = make(0, 40, true);
    make(1, 20);
    heap.writepid(8, cell(0), cell(1));  // the PID of object 1 into object 0
    heap.readpid(8, cell(0), cell(2));
    EXPECT_EQ(pid(cell(2)), pid(cell(1)));

    mem().write_block(cell(3), "hello", 5);
    // The bytes land at offsets 30 to 34. The object is the third argument here but the last one
    // in readbytes, where the destination comes first; three bytes from offset 31 are then "ell".
    heap.writebytes(5, 30, cell(0), cell(3));
    heap.readbytes(3, 31, cell(4), cell(0));
    char got[4] = {};
    mem().read_block(cell(4), got, 3);
    EXPECT_STREQ(got, "ell");
    const uint32_t at = heap.objaddr(a).address();
    EXPECT_EQ(store::Pid::read(mem(), at + 8), pid(cell(1)));
    // A new object is zero, so zeros at 29 and 35 show that the copy touched neither neighbour of
    // its range.
    EXPECT_EQ(mem().read8(at + 29), 0);
    EXPECT_EQ(mem().read8(at + 35), 0);
}

TEST_F(HeapTest, NewObjectRunsHeapinitOnFirstUse) {
    objects::Heap fresh{mem(), blocks, table, pids, object_store, storeerror, streams.out};
    EXPECT_TRUE(fresh.first_use());
    // The ticks must be set before newobject, because heapinit runs inside that call and takes the
    // counter's start from the clock. 0x10005 keeps 5 in its low 16 bits, and the first object
    // gets that very number.
    clock.ticks = 0x10005;  // the serial counter takes the low 16 bits
    fresh.newobject(4, false, cell(0));
    EXPECT_FALSE(fresh.first_use());
    EXPECT_EQ(pid(cell(0)).serial(), 5);
    // fresh is destroyed at the end of this test, before the object store, which must not be left
    // referring to it.
    object_store.set_object_maker(heap);  // back to the fixture's heap
}

TEST_F(HeapTest, StabilisedObjectComesBackWithItsBytesAndStored) {
    store::Pid p = make(0, 300, true);
    store::Pid q = make(1, 20);
    // Only q becomes a root, yet p is expected back too, so an object needs no root to be written
    // by stabilise.
    heap.makeroot(q);
    mem().write8(cell(5), 0x18);
    heap.setattr(cell(0), cell(5));
    store::EntryRef before_entry(mem(), table.pidlookup(p));
    mem().write8(before_entry.linear() + store::kEntryAttrmask, 0x3F);
    // The pattern wraps at 256 but, as 7 is odd, repeats only after 256 bytes, so a smaller shift
    // of the contents would show.
    for (uint16_t i = 0; i < 300; ++i) mem().write8(heap.objaddr(p).address() + i, uint8_t(i * 7));
    const platform::FarPtr before = heap.objaddr(p);

    object_store.stabilise();
    EXPECT_EQ(table.size(), 0u);
    platform::FarPtr first;
    EXPECT_FALSE(table.pidfirst(first));
    EXPECT_EQ(arena.live(), 0u);  // every block went back, entries too

    make(2, 500);  // takes the old place, so p comes back elsewhere
    // A PID stays valid across the stabilisation but an address does not: before is stale by now,
    // and this call loads p again at a new place.
    const platform::FarPtr after = heap.objaddr(p);
    EXPECT_NE(after, before);
    for (uint16_t i = 0; i < 300; ++i) ASSERT_EQ(mem().read8(after.address() + i), uint8_t(i * 7));
    EXPECT_EQ(heap.objsize(p), 300);
    EXPECT_EQ(heap.attribute(p), 0x18);
    EXPECT_EQ(
        mem().read8(store::EntryRef(mem(), table.pidlookup(p)).linear() + store::kEntryAttrmask),
        0x3F);
    EXPECT_EQ(heap.flags(p), kFlagHaspids | kFlagStored);
    // Asking for the flags is what brings q back. Together with p that makes the two faultins
    // counted below; the new object in cell(2) is not one.
    EXPECT_EQ(heap.flags(q), kFlagRoot | kFlagStored);
    EXPECT_EQ(object_store.counters().faultins, 2u);
}

TEST_F(HeapTest, PidInNeitherTableNorStoreEndsInTheLayer2Report) {
    // The PID is put together by hand and never passed through newobject, so the table misses it
    // and the store has nothing to load. The message therefore comes from layer 2, not from layer
    // 3 as for a bad size.
    store::Pid stranger;
    stranger.set_serial(0x4242);
    stranger.set_creation_time(1);
    stranger.write(mem(), cell(0));
    fatal.terminated = true;
    EXPECT_EQ(ended([&] { heap.objaddr(cell(0)); }), "Called from layer 2");
    EXPECT_NE(streams.out_text().find("\nbad pid\n"), std::string::npos);
    EXPECT_NE(streams.out_text().find("illegal pid fault"), std::string::npos);
}

}  // namespace
