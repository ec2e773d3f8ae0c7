// The clocks a PID is made from, set by the test.
#pragma once

#include "store/pids/pid_generator.h"

namespace test_support {

struct FakeClock : store::Clock {
    uint32_t ticks = 0x1234;
    store::DateTime time{2000, 2, 29, 12, 34, 56, 0};
    uint32_t ticks_since_midnight() override { return ticks; }
    store::DateTime now() override { return time; }
};

}  // namespace test_support
