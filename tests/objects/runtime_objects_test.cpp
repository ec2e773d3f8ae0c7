// The object heap inside a real host runtime (PC, DOS, store files in a
// scratch folder as drive C:), with programs initialised and terminated
// through the control area as `_defpidreg` and `_terminate` do.
#include <gtest/gtest.h>

#include <filesystem>

#include "host/runtime.h"
#include "objects/pid_frame.h"
#include "platform/dos/layout.h"
#include "support/scratch_runtime.h"

namespace {

namespace fs = std::filesystem;

// Each test builds its own runtime and drives it through the control area: start_program()
// registers a program, the test works on the object heap, and end_program() writes the store out
// and closes it. Heap, memory and store all belong to the one runtime in scratch_, so a test can
// start a second program and look at what the first left behind. The members depend on their
// order: folder_ must exist before scratch_ is built from it, and the references below bind into
// scratch_.
class RuntimeObjects : public ::testing::Test {
protected:
    ~RuntimeObjects() override { fs::remove_all(folder_); }

    // Far pointers are written offset first. The 16-byte PID register fills FFF0h to FFFFh, above
    // the initial SP of FFE0h, so pushes can't overwrite it.
    void start_program() {
        rt->control().lifecycle.initialise({0xFFF0, stack_seg}, {0x0000, stack_seg});
    }
    void end_program() { rt->control().lifecycle.terminate(); }
    objects::Heap& heap() { return rt->heap(); }
    platform::Memory& mem() { return rt->machine().memory(); }
    store::Pid pid(uint32_t at) { return store::Pid::read(mem(), at); }

    // The running test's name keeps the stores of different tests apart. It is available here
    // because gtest constructs the fixture once the test is current.
    fs::path folder_ = fs::current_path() / "objects-scratch" /
                       ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // A stack for the "program": its PID register at the top.
    test_support::ScratchRuntime scratch_{folder_, "brindle", 0x1000, 0xFFE0};
    std::unique_ptr<host::Runtime>& rt = scratch_.rt;
    uint16_t& stack_seg = scratch_.stack;
};

TEST_F(RuntimeObjects, SaveAreaIsABlockOfTheHostProcess) {
    const uint16_t seg = rt->save_area().segment();
    // A DOS memory block is preceded by its control block, one paragraph lower, hence seg - 1.
    EXPECT_EQ(mem().read16(uint16_t(seg - 1), platform::dos::mcb::kOwner), rt->host_psp());
    EXPECT_EQ(rt->divide_error().handler(), (platform::FarPtr{host::resident_layout::kDivideStubOffset, seg}));
}

// Builds the chain root, child, leaf in one program and follows it by PID in the next. Only the
// root is marked, so the other two must reach the store by being referenced.
TEST_F(RuntimeObjects, RootAndWhatItReachesComeBackInTheNextProgram) {
    const platform::FarPtr vector0 = rt->machine().vector(0);
    store::Pid root, child, leaf;
    start_program();
    {
        // The frame's slots hold the new objects during the block. It closes before end_program(),
        // so at termination the objects no longer depend on the stack.
        objects::PidFrame frame(rt->machine().cpu(), mem(), 3);
        heap().newobject(48, true, frame[0]);
        heap().newobject(40, true, frame[1]);
        heap().newobject(100, false, frame[2]);
        root = pid(frame[0]);
        child = pid(frame[1]);
        leaf = pid(frame[2]);
        heap().makeroot(root);
        heap().setattr(root, 0x2C);
        heap().setattr(leaf, 0x08);
        // The child's PID goes to offset 16, the root's second cell, and the leaf's to offset 0 of
        // the child. The second program reads the same offsets.
        heap().writepid(16, frame[0], frame[1]);
        heap().writepid(0, frame[1], frame[2]);
        for (uint16_t i = 0; i < 100; ++i)
            mem().write8(heap().objaddr(leaf).address() + i, uint8_t(3 * i));
    }
    EXPECT_EQ(rt->machine().vector(0), rt->divide_error().handler());
    end_program();
    EXPECT_EQ(rt->machine().vector(0), vector0);
    EXPECT_FALSE(rt->chunk_store().is_open());
    // With the PID table empty, nothing of the first program is resident, so the reads below have
    // to come from the store.
    EXPECT_EQ(rt->pid_table().size(), 0u);

    start_program();
    // Taken before the first access to an old object, since asking for the root's attribute
    // already loads it.
    const uint64_t faultins = rt->object_store().counters().faultins;
    EXPECT_EQ(heap().attribute(root), 0x2C);
    EXPECT_EQ(heap().flags(root), store::kFlagRoot | store::kFlagHaspids | store::kFlagStored);
    store::Pid c, l;
    heap().read_host(root, 16, c.bytes.data(), 16);
    EXPECT_EQ(c, child);
    heap().read_host(c, 0, l.bytes.data(), 16);
    EXPECT_EQ(l, leaf);
    EXPECT_EQ(heap().flags(c), store::kFlagHaspids | store::kFlagStored);
    EXPECT_EQ(heap().attribute(l), 0x08);
    EXPECT_EQ(heap().flags(l), store::kFlagStored);
    EXPECT_EQ(heap().objsize(l), 100);
    const uint32_t at = heap().objaddr(l).address();
    for (uint16_t i = 0; i < 100; ++i) ASSERT_EQ(mem().read8(at + i), uint8_t(3 * i)) << i;
    // One load for each of the three objects, although each is accessed several times.
    EXPECT_EQ(rt->object_store().counters().faultins, faultins + 3);
    end_program();
}

}  // namespace

namespace {

// Runs one after another on one store, as a script runs programs in a row:
// each run starts within a clock tick or two of the one before, so their
// PID serials start alike. No run's new objects may take the name of an
// object an earlier run stored.
TEST(RuntimeRuns, NoPidRepeatsAcrossRunsOnOneStore) {
    const fs::path folder = fs::current_path() / "objects-scratch" / "RuntimeRuns";
    struct Kept {
        store::Pid pid;
        uint8_t fill;
    };
    std::vector<Kept> kept;
    constexpr int kRuns = 100;
    for (int run = 0; run < kRuns; ++run) {
        // Only the first run passes true. Later runs and the final reader pass false and find the
        // objects stored before them.
        test_support::ScratchRuntime s(folder, "brindle", 0x1000, 0xFFE0, run == 0);
        auto& rt = *s.rt;
        platform::Memory& mem = rt.machine().memory();
        rt.control().lifecycle.initialise({0xFFF0, s.stack}, {0x0000, s.stack});
        objects::PidFrame frame(rt.machine().cpu(), mem, 1);
        for (int k = 0; k < 3; ++k) {
            rt.heap().newobject(8, false, frame[0]);
            const store::Pid p = store::Pid::read(mem, frame[0]);
            // Consecutive objects get different fills: run 0 uses 0, 1, 2 and run 1 uses 3, 4, 5.
            // The byte wraps at the 257th object (run 85, k = 1), which gets 0 again.
            const uint8_t fill = uint8_t(run * 3 + k);
            const uint8_t bytes[8] = {fill, fill, fill, fill, fill, fill, fill, fill};
            rt.heap().write_host(p, 0, bytes, 8);
            // The single frame slot is overwritten by the next newobject, so the root mark is what
            // keeps this object until termination.
            rt.heap().makeroot(p);
            kept.push_back({p, fill});
        }
        rt.control().lifecycle.terminate();
    }
    test_support::ScratchRuntime s(folder, "brindle", 0x1000, 0xFFE0, false);
    s.rt->control().lifecycle.initialise({0xFFF0, s.stack}, {0x0000, s.stack});
    // Had a later run reused a PID, the two entries would name one record, and the entry whose
    // fill differs from the stored bytes would fail.
    for (const Kept& k : kept) {
        uint8_t bytes[8] = {};
        ASSERT_EQ(s.rt->heap().objsize(k.pid), 8) << store::pidtext(k.pid);
        s.rt->heap().read_host(k.pid, 0, bytes, 8);
        EXPECT_EQ(bytes[0], k.fill) << store::pidtext(k.pid);
        EXPECT_EQ(bytes[7], k.fill) << store::pidtext(k.pid);
    }
    s.rt->control().lifecycle.terminate();
    fs::remove_all(folder);
}

}  // namespace
