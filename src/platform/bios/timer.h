// The timer tick: IRQ 0 as the PC delivers it, INT 8 about 18.2 times a
// second (every 65536 / 1193182 s) of host time. The BIOS's INT 8 handler
// brings the tick count at 0040:006C up to date from the host clock and
// calls INT 1Ch, whose default handler only returns.
//
// Interrupts are taken between the machine's slices of 8086 code (at least
// every Machine::kPeriodicSlice instructions), and only while a program has
// hooked INT 8 or INT 1Ch: with both vectors at the BIOS's own handlers no
// interrupt is raised at all, and the tick count is read from the host
// clock when it is looked at, as before. A tick waits while interrupts are
// disabled; ticks missed by more than one period (a long host call) are
// dropped, not delivered in a burst. A halted CPU is not woken: HLT ends
// the run as it always has (the machine's callers rely on that).
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>

#include "platform/machine.h"

namespace platform::bios {

class Timer {
public:
    // `count`: brings the data area's tick count up to date.
    Timer(Machine& machine, std::function<void()> count) : machine_(machine), count_(std::move(count)) {}

    // The INT 8 handler at seg:off (FE 38 lo hi, INT 1Ch, IRET: seven bytes)
    // and the default INT 1Ch at `user_tick` (an IRET). Sets both vectors.
    void install(uint16_t seg, uint16_t off, FarPtr user_tick);

    // Between slices: raises INT 8 if a tick is due and a program listens.
    void between_slices();

    static constexpr std::chrono::nanoseconds kPeriod{54925439};  // 65536 / 1193182 s

private:
    bool hooked() const;

    Machine& machine_;
    std::function<void()> count_;
    FarPtr handler_{};
    FarPtr user_tick_{};
    std::chrono::steady_clock::time_point next_{};  // when the next tick is due; zero while nobody listens
};

}  // namespace platform::bios
