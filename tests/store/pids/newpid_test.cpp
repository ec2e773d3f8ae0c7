// New PIDs never name a stored object, also when a second run seeds the
// generator exactly as the first did (both begun within one clock tick).
#include <gtest/gtest.h>

#include "support/chunk_store_fixture.h"

namespace store {
namespace {

class NewpidTest : public test_support::StoreTest {
protected:
    NewpidTest() {
        pids.set_taken([this](const Pid& p) { return store.holds(p); });
    }
};

TEST_F(NewpidTest, ASecondRunInTheSameTickSkipsThePidsTheFirstStored) {
    store.opendb("first run");
    pids.seedpids();
    const Pid stored = pids.newpid();
    put(stored, "kept");
    store.closedb();

    // The next run: a PID maker seeded alike, in the same second.
    PidMaker second{clock, store.settings().machine_id};
    second.set_taken([this](const Pid& p) { return store.holds(p); });
    store.opendb("second run");
    second.seedpids();
    const Pid fresh = second.newpid();
    EXPECT_NE(fresh, stored);
    EXPECT_FALSE(store.holds(fresh));
    EXPECT_TRUE(store.holds(stored));  // the stored object keeps its name
    EXPECT_EQ(second.passed_over(), 1u);
    store.closedb();
}

TEST_F(NewpidTest, WithoutAStoredCollisionTheSequenceIsTheGenerators) {
    store.opendb("run");
    pids.seedpids();
    PidGenerator g;
    g.seedpids(clock.ticks);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(pids.newpid(), g.newpid(951827696, {1, 2, 0xff}));
    EXPECT_EQ(pids.passed_over(), 0u);
    store.closedb();
}

}  // namespace
}  // namespace store
