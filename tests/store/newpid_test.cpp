// New PIDs never name a stored object, also when a second run seeds the
// generator exactly as the first did (both begun within one clock tick).
#include <gtest/gtest.h>

#include "store/store_fixture.h"

namespace store {
namespace {

class NewpidTest : public testing_fakes::StoreTest {};

TEST_F(NewpidTest, ASecondRunInTheSameTickSkipsThePidsTheFirstStored) {
    store.opendb("first run");
    store.seedpids();
    const Pid stored = store.newpid();
    put(stored, "kept");
    store.closedb();

    Store second{*memory, files, clock};  // the next run: the same seed, the same second
    second.opendb("second run");
    second.seedpids();
    const Pid fresh = second.newpid();
    EXPECT_NE(fresh, stored);
    Record r;
    int32_t at = 0;
    EXPECT_EQ(second.findentry(fresh, r, at), 0);
    EXPECT_EQ(second.findentry(stored, r, at), 1);  // the stored object keeps its name
    second.closedb();
}

TEST_F(NewpidTest, WithoutAStoredCollisionTheSequenceIsTheGenerators) {
    store.opendb("run");
    store.seedpids();
    PidGenerator g;
    g.seedpids(clock.ticks);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(store.newpid(), g.newpid(951827696, {1, 2, 0xff}));
    store.closedb();
}

}  // namespace
}  // namespace store
