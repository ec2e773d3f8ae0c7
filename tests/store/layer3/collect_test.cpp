// The collector: what each mode keeps, the candidate positions of the root
// ranges and of objects, haspids, and long chains.
#include <pthread.h>

#include "support/heap_fixture.h"

namespace {

using test_support::HeapTest;

class CollectTest : public HeapTest {
protected:
    uint32_t stack_at(uint16_t off) const { return platform::linear(kStackSegment, off); }
};

// Where the only reference to an object lies, and whether a mode-0
// collection keeps it.
TEST_F(CollectTest, ModeZeroKeepsWhatTheRootRangesReference) {
    struct Case {
        const char* where;
        std::function<uint32_t()> cell;  // 0: no reference anywhere
        bool kept;
    } cases[] = {
        {"at SS:SP", [this] { return stack_at(kStackStart); }, true},
        {"inside the stack, unaligned", [this] { return stack_at(0xFF53); }, true},
        {"in the PID register", [this] { return stack_at(kPidRegister); }, true},
        {"below SS:SP", [this] { return stack_at(kStackStart - 16); }, false},
        {"above the PID register", [this] { return stack_at(kPidRegister) + 1; }, false},
        {"character cache slot 65", [this] { return area.cache_string(65); }, true},
        {"last save-area scratch slot",
         [this] { return area.scratch(objects::save_area_layout::kScratchSlots - 1); }, true},
        {"only in a C++-side cell", [] { return 0u; }, false},
    };
    for (const Case& c : cases) {
        store::Pid p = make(0, 24);
        const uint32_t at = c.cell();
        if (at) p.write(mem(), at);
        object_store.collect(0);
        EXPECT_EQ(resident(p), c.kept) << c.where;
        if (at) store::Pid{}.write(mem(), at);
        object_store.collect(0);
        EXPECT_FALSE(resident(p)) << c.where << " (after the reference is gone)";
    }
}

TEST_F(CollectTest, FinalCollectionKeepsOnlyWhatRootAndStoredObjectsReach) {
    store::Pid root = make(0, 40, true);
    heap.makeroot(root);
    store::Pid via_root = make(1, 16);
    link(root, 8, via_root);
    store::Pid on_stack = make(2, 16);
    push_pid(on_stack);
    store::Pid cached = make(3, 16);
    cached.write(mem(), area.cache_string(1));

    object_store.collect(store::kFinalCollection);
    EXPECT_TRUE(resident(root));
    EXPECT_TRUE(resident(via_root));
    EXPECT_FALSE(resident(on_stack));
    EXPECT_FALSE(resident(cached));
    EXPECT_TRUE(table.index_agrees());
}

TEST_F(CollectTest, OnlyObjectsWithHaspidsAreScanned) {
    store::Pid root = make(0, 64, true);
    heap.makeroot(root);
    store::Pid plain = make(1, 32, false);  // holds a PID but is never scanned
    store::Pid hidden = make(2, 16);
    store::Pid reached = make(3, 16);
    link(root, 0, plain);
    link(plain, 0, hidden);
    // Sixteen bytes that merely happen to equal a PID, at an odd offset.
    link(root, 33, reached);
    object_store.collect(store::kFinalCollection);
    EXPECT_TRUE(resident(plain));
    EXPECT_FALSE(resident(hidden));
    EXPECT_TRUE(resident(reached));
}

// Inside an object a candidate's 16 bytes must lie within the object's size.
TEST_F(CollectTest, CandidatesInsideAnObjectEndSixteenBytesBeforeItsEnd) {
    struct Case {
        uint16_t size, offset;
        bool kept;
    } cases[] = {{32, 16, true}, {33, 17, true}, {20, 4, true}, {20, 5, false}, {15, 0, false}};
    for (const Case& c : cases) {
        store::Pid holder = make(0, c.size, true);
        heap.makeroot(holder);
        store::Pid target = make(1, 16);
        // Write past the size when the case asks: the block has room (size/16+1
        // paragraphs), the object does not.
        target.write(mem(), heap.objaddr(holder).address() + c.offset);
        object_store.collect(store::kFinalCollection);
        EXPECT_EQ(resident(target), c.kept) << c.size << " " << c.offset;
        object_store.stabilise();
    }
}

TEST_F(CollectTest, AHitSkipsTheSixteenBytesOfThePid) {
    // F's last four bytes are S's first four, so S can start at F + 12 with
    // both intact. The hit on F moves the scan to F + 16, past S.
    store::Pid s = make(1, 16);
    store::Pid f = s;
    f.set_serial(0x7777);
    std::copy(s.bytes.begin(), s.bytes.begin() + 4, f.bytes.begin() + 12);
    heap.makeobject(f, 16, 0, 0xFF, 0);
    store::Pid holder = make(0, 64, true);
    heap.makeroot(holder);
    const uint32_t at = heap.objaddr(holder).address();
    f.write(mem(), at);
    s.write(mem(), at + 12);
    ASSERT_EQ(store::Pid::read(mem(), at), f);
    object_store.collect(store::kFinalCollection);
    EXPECT_TRUE(resident(f));
    EXPECT_FALSE(resident(s));
}

TEST_F(CollectTest, NoPidRegisterIsAKeepblockError) {
    stack.pid_register_address = 0;
    make(0, 16);
    fatal.terminated = true;
    EXPECT_EQ(ended([&] { object_store.collect(0); }), "called from layer 3");
    EXPECT_NE(streams.err_text().find("\n\t keepblock error \n"), std::string::npos);
    // The final collection does not scan the stack and needs no register.
    EXPECT_EQ(ended([&] { object_store.collect(store::kFinalCollection); }), "(returned)");
    EXPECT_EQ(table.size(), 0u);
}

TEST_F(CollectTest, EveryFiveHundredAndFirstRequestCollects) {
    const uint64_t before = object_store.counters().collections;
    const int16_t left = blocks.countdown();
    // Each object takes two requests: its block and its entry.
    for (int i = 0; i <= left; ++i) blocks.claimblock(0);
    EXPECT_EQ(object_store.counters().collections, before + 1);
}

// A chain root -> 1 -> 2 -> ... as long as this PC holds, marked on a thread
// with a 64 KiB stack: depth-first recursion over thousands of objects
// would need far more.
TEST_F(CollectTest, LongChainIsMarkedWithoutHostRecursion) {
    arena = test_support::Arena(kArenaStart, 0xF000);
    store::Pid head = make(0, 16, true);
    heap.makeroot(head);
    int length = 1;
    for (; length < 10000; ++length) {
        heap.newobject(16, true, cell(1));
        if (table.size() < size_t(length + 1)) break;  // memory ran out and a stabilise ran
        heap.writepid(0, cell(0), cell(1));
        mem().write_block(cell(0), pid(cell(1)).bytes.data(), 16);
    }
    ASSERT_GT(length, 5000);
    ASSERT_EQ(object_store.counters().stabilisations, 0u);

    struct Job {
        store::ObjectStore* layer3;
    } job{&object_store};
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setstacksize(&attr, 64 * 1024);
    pthread_t thread;
    ASSERT_EQ(pthread_create(
                  &thread, &attr,
                  [](void* p) -> void* {
                      static_cast<Job*>(p)->layer3->collect(store::kFinalCollection);
                      return nullptr;
                  },
                  &job),
              0);
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attr);
    EXPECT_EQ(table.size(), size_t(length));
    EXPECT_TRUE(resident(pid(cell(0))));
}

}  // namespace
