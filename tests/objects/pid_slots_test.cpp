// Where C++ routines keep PIDs across block requests: a frame below SS:SP
// on the emulated stack, or scratch slots of the save area.
#include "objects/pid_frame.h"
#include "support/heap_fixture.h"

namespace {

using test_support::HeapTest;

TEST_F(HeapTest, PidFrameSlotsAreScannedForTheLengthOfTheFrame) {
    store::Pid p;
    {
        objects::PidFrame frame(machine->cpu(), mem(), 3);
        EXPECT_EQ(machine->cpu().sp(), kStackStart - 48);
        EXPECT_EQ(pid(frame[2]), store::Pid{});
        heap.newobject(20, false, frame[2]);
        p = pid(frame[2]);
        object_store.collect(0);
        EXPECT_TRUE(resident(p));
    }
    EXPECT_EQ(machine->cpu().sp(), kStackStart);
    object_store.collect(0);
    EXPECT_FALSE(resident(p));
}

TEST_F(HeapTest, ScratchSlotsKeepObjectsUntilGivenBack) {
    store::Pid p;
    {
        objects::ScratchPids outer(area, 2);
        objects::ScratchPids inner(area, 30);
        EXPECT_THROW(objects::ScratchPids(area, 1), std::length_error);
        heap.newobject(20, false, inner[29]);
        p = pid(inner[29]);
        object_store.collect(0);
        EXPECT_TRUE(resident(p));
    }
    EXPECT_EQ(area.scratch_in_use(), 0);
    EXPECT_EQ(pid(area.scratch(31)), store::Pid{});  // cleared on release
    object_store.collect(0);
    EXPECT_FALSE(resident(p));
}

}  // namespace
