// stabilise and faultin: write-out under memory pressure and at
// termination, objects coming back with their bytes and flags, a second
// program finding a first program's roots, and a termination run from
// inside an interrupted stabilise.
#include <map>

#include "support/heap_fixture.h"

namespace {

using store::kFlagHaspids;
using store::kFlagRoot;
using store::kFlagStored;
using test_support::HeapTest;

class StabiliseTest : public HeapTest {
protected:
    // The serials that "putchunk" log lines name, with how often.
    std::map<uint16_t, int> putchunks() {
        store.closedb();
        std::map<uint16_t, int> seen;
        const std::string log = dos.text("logfile");
        const std::string line = "putchunk\r\n";  // the log writes CR LF
        for (size_t at = log.find(line); at != std::string::npos; at = log.find(line, at + 1))
            ++seen[uint16_t(std::stoul(log.substr(at + line.size()), nullptr, 16))];
        return seen;
    }
    bool in_store(const store::Pid& p) {
        store::Record r;
        int32_t position;
        return store.findentry(p, r, position) != 0;
    }
    // 16 bytes that keep `p` alive for mode-0 collections, on the stack.
    void hold(const store::Pid& p) { push_pid(p); }
};

TEST_F(StabiliseTest, MemoryPressureWritesLiveObjectsOutAndTheyComeBack) {
    arena.cap = 200;  // paragraphs: a handful of objects
    store::Pid first = make(0, 100, true);
    hold(first);
    for (uint16_t i = 0; i < 100; ++i)
        mem().write8(heap.objaddr(first).address() + i, uint8_t(i + 1));
    // Keep making objects that the stack holds until memory runs out.
    while (object_store.counters().stabilisations == 0) hold(make(1, 100));
    EXPECT_FALSE(resident(first));
    EXPECT_TRUE(in_store(first));
    EXPECT_GE(object_store.counters().collections, 1u);  // a collection came first, and was not enough

    const uint32_t at = heap.objaddr(first).address();
    for (uint16_t i = 0; i < 100; ++i) ASSERT_EQ(mem().read8(at + i), uint8_t(i + 1)) << i;
    EXPECT_EQ(heap.flags(first), kFlagHaspids | kFlagStored);
}

TEST_F(StabiliseTest, ShortageThatACollectionRelievesDoesNotStabilise) {
    arena.cap = 200;
    for (int i = 0; i < 100; ++i) make(0, 100);  // nothing holds them
    EXPECT_GE(object_store.counters().collections, 1u);
    EXPECT_EQ(object_store.counters().stabilisations, 0u);
}

TEST_F(StabiliseTest, TerminationWritesOnlyWhatRootAndStoredObjectsReach) {
    store::Pid root = make(0, 48, true);
    heap.makeroot(root);
    store::Pid reached = make(1, 16);
    link(root, 16, reached);
    store::Pid stack_only = make(2, 16);
    hold(stack_only);
    heap.heapend();
    EXPECT_TRUE(in_store(root));
    EXPECT_TRUE(in_store(reached));
    EXPECT_FALSE(in_store(stack_only));
    EXPECT_EQ(table.size(), 0u);
    EXPECT_EQ(arena.live(), 0u);

    // A new object linked from a stored one is written at the next termination.
    store::Pid late = make(3, 16);
    link(root, 32, late);  // faults root in: stored
    heap.heapend();
    EXPECT_TRUE(in_store(late));
}

TEST_F(StabiliseTest, SecondProgramFindsTheFirstProgramsObjectsThroughFaultin) {
    store::Pid root = make(0, 64, true);
    heap.makeroot(root);
    mem().write8(cell(9), 0x18);
    heap.setattr(cell(0), cell(9));
    store::Pid child = make(1, 40, true);
    store::Pid grandchild = make(2, 20);
    link(root, 16, child);
    link(child, 8, grandchild);
    heap.write_host(grandchild, 0, "persistent", 10);
    mem().write8(cell(9), 0x04);
    heap.setattr(cell(2), cell(9));

    heap.heapend();  // the first program's termination
    store.closedb();
    store.opendb("brindle program initialisation");  // the second program

    EXPECT_FALSE(resident(root));
    EXPECT_EQ(heap.attribute(root), 0x18);
    EXPECT_EQ(heap.flags(root), kFlagRoot | kFlagHaspids | kFlagStored);
    store::Pid c, g;
    heap.read_host(root, 16, c.bytes.data(), 16);
    EXPECT_EQ(c, child);
    heap.read_host(c, 8, g.bytes.data(), 16);
    EXPECT_EQ(g, grandchild);
    char text[11] = {};
    heap.read_host(g, 0, text, 10);
    EXPECT_STREQ(text, "persistent");
    EXPECT_EQ(heap.attribute(g), 0x04);
    EXPECT_EQ(heap.flags(g), kFlagStored);
    EXPECT_EQ(heap.objsize(c), 40);
    EXPECT_EQ(object_store.counters().faultins, 3u);
}

TEST_F(StabiliseTest, TerminationAfterAnInterruptedStabiliseWritesNoReleasedObjectAgain) {
    std::vector<store::Pid> made;
    for (int i = 0; i < 4; ++i) {
        made.push_back(make(i, 32, true));
        heap.makeroot(made.back());
        mem().write8(heap.objaddr(made.back()).address(), uint8_t(0xA0 + i));
    }
    // A layer 3 whose releases go through a DOS that refuses the third: the
    // stabilise has written and committed all four, freed two, and stops at
    // the third with a run-time error, whose termination runs.
    struct Forward : memory::DosMemory {
        test_support::Arena& to;
        int fail_at;
        int releases = 0;
        Forward(test_support::Arena& a, int n) : to(a), fail_at(n) {}
        Allocation allocate(uint16_t p) override { return to.allocate(p); }
        uint16_t release(uint16_t s) override { return ++releases == fail_at ? 9 : to.release(s); }
    } forward{arena, 3};
    memory::Blocks counting{forward, streams.out, storeerror};
    store::ObjectStore cut{mem(), counting, table, store, storeerror, stack};
    cut.set_object_maker(heap);
    fatal.terminate = [&] {
        cut.collect(store::kFinalCollection);
        cut.stabilise();
        table.pidclear();
    };
    EXPECT_EQ(ended([&] { cut.stabilise(); }), "called from layer 3");
    EXPECT_NE(streams.err_text().find("illegal dosfreeseg call"), std::string::npos);
    EXPECT_EQ(table.size(), 0u);

    std::map<uint16_t, int> written = putchunks();
    ASSERT_EQ(written.size(), 4u);
    // A first write logs "putchunk" twice (the record is made, then the
    // bytes go out). The two objects still in memory (the one whose release
    // failed and the last) are written again; the two freed ones are not.
    int again = 0;
    for (const auto& [serial, count] : written) again += count > 2;
    EXPECT_EQ(again, 2);
    store.opendb("check");
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(mem().read8(heap.objaddr(made[i]).address()), uint8_t(0xA0 + i)) << i;
    }
}

TEST_F(StabiliseTest, AnObjectWhoseBytesCannotBeReadIsNotWrittenBackOverTheStoredOne) {
    store::Pid kept = make(0, 64, true);
    heap.makeroot(kept);
    mem().write8(heap.objaddr(kept).address(), 0x5A);
    heap.heapend();
    store.closedb();
    // The heap file loses the object's last bytes: its record names bytes
    // the file does not hold.
    test_support::FakeDos::Bytes heap_file = dos.bytes("heap");
    heap_file.resize(heap_file.size() - 8);
    dos.put("heap", heap_file);
    store.opendb("again");
    EXPECT_EQ(ended([&] { heap.objaddr(kept); }), "Called from layer 2");
    EXPECT_NE(streams.out_text().find("read from heapfile failed"), std::string::npos);
    EXPECT_FALSE(resident(kept));
    EXPECT_EQ(dos.bytes("heap"), heap_file) << "the termination wrote nothing over it";
}

}  // namespace
