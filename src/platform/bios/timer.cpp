/*
 * Plants a small INT 8 handler in emulated memory and raises that interrupt by the host's steady
 * clock. The handler makes a host call that runs the count callback, then issues INT 1Ch. install
 * must come before between_slices, since hooked compares the vectors with the addresses stored
 * there.
 */
#include "platform/bios/timer.h"

namespace platform::bios {

namespace {
constexpr uint8_t kTimerVector = 0x08;
constexpr uint8_t kUserTickVector = 0x1C;
constexpr uint8_t kIntOpcode = 0xCD;
}  // namespace

void Timer::install(uint16_t seg, uint16_t off, FarPtr user_tick) {
    handler_ = {off, seg};
    user_tick_ = user_tick;
    const uint16_t routine = machine_.host_calls().add("BIOS timer tick", [this] { count_(); });
    Memory& m = machine_.memory();
    m.write8(seg, off, kHostCallOpcode);
    m.write8(seg, uint16_t(off + 1), kHostCallModrm);
    m.write16(seg, uint16_t(off + 2), routine);
    m.write8(seg, uint16_t(off + 4), kIntOpcode);
    m.write8(seg, uint16_t(off + 5), kUserTickVector);
    m.write8(seg, uint16_t(off + 6), uint8_t(StubReturn::Interrupt));
    m.write8(user_tick.seg, user_tick.off, uint8_t(StubReturn::Interrupt));
    machine_.set_vector(kTimerVector, handler_);
    machine_.set_vector(kUserTickVector, user_tick_);
}

bool Timer::hooked() const {
    return machine_.vector(kTimerVector) != handler_ || machine_.vector(kUserTickVector) != user_tick_;
}

void Timer::between_slices() {
    if (!hooked()) {
        next_ = {};
        return;
    }
    const auto now = std::chrono::steady_clock::now();
    if (next_ == std::chrono::steady_clock::time_point{}) next_ = now + kPeriod;
    // While IF is clear the due time stays as it is, so the tick is raised at the first slice end
    // with interrupts enabled.
    if (now < next_ || !machine_.cpu().flag(cpu::IF)) return;
    // Stepping from the due time, not from now, keeps small delays from adding up.
    next_ += kPeriod;
    if (next_ <= now) next_ = now + kPeriod;  // more than a period late: the missed ticks are dropped
    machine_.cpu().interrupt(kTimerVector);
}

}  // namespace platform::bios
