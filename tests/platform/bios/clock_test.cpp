// The tick count of the time-of-day clock.
#include "platform/bios/clock.h"

#include <gtest/gtest.h>

namespace platform::bios {
namespace {

TEST(Clock, TicksFollowTheBiosRateOverTheDay) {
    struct Case {
        uint32_t ms;
        uint32_t ticks;
    } cases[] = {
        {0, 0},
        {54, 0},            // one tick is 54.9 ms
        {55, 1},
        {1000, 18},         // 18.2 a second
        {3600000, 65543},   // one hour: 1573040 / 24, rounded down
        {43200000, 786520}, // noon: half a day
        {86399999, 1573039},
        {86400000, 0},      // a full day wraps to midnight
    };
    for (const Case& c : cases) EXPECT_EQ(ticks_for_milliseconds(c.ms), c.ticks) << c.ms;
}

TEST(Clock, HostClockGivesATickWithinTheDay) {
    uint32_t t = ticks_since_midnight();
    EXPECT_LT(t, kTicksPerDay);
    uint32_t ms = milliseconds_since_midnight();
    EXPECT_LT(ms, kMillisecondsPerDay);
}

}  // namespace
}  // namespace platform::bios
