// How new PIDs are made: a serial counter seeded from the BIOS clock, the
// machine id of the configuration, the creation time from the DOS clock and
// a pseudo-random part. The state lives as long as the run-time system;
// nothing resets it between programs.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "store/pids/calendar.h"
#include "store/pids/pid.h"

namespace store {

// The clocks a PID is made from.
class Clock {
public:
    virtual ~Clock() = default;
    // BIOS time-of-day tick count (interrupt 1Ah, function 0).
    virtual uint32_t ticks_since_midnight() = 0;
    // DOS local date and time (the weekday is not needed).
    virtual DateTime now() = 0;
};

class PidGenerator {
public:
    // The serial counter starts at the low 16 bits of the tick count,
    // taken as a signed number.
    void seedpids(uint32_t ticks) { serial_ = int32_t(int16_t(uint16_t(ticks))); }

    // A new PID made at `now` (seconds since 1970). No two PIDs of one run
    // are equal: the serial and the random part repeat after 65536 PIDs,
    // so a second that has given 65536 PIDs already lends the next ones the
    // following second as their creation time (the time never goes back
    // either, should the clock do so).
    Pid newpid(int32_t now, const MachineId& machine);

    int32_t serial_counter() const { return serial_; }

private:
    uint32_t next_random();

    int32_t serial_ = 0;
    uint32_t seed_ = 0;          // S
    uint32_t previous_ = 98761;  // P
    // The creation time of the last PID, and how many PIDs have had it
    // before that one.
    int64_t last_time_ = INT64_MIN;
    uint32_t made_at_last_time_ = 0;
};

// newpid and seedpids as the object heap calls them: the generator over
// the clocks and the machine id that the store's configuration names (read
// by the first opendb, so `machine` is a reference into the settings).
//
// The generator alone repeats itself across runs: two runs seeded within
// one clock tick make the same PIDs in the same second, and the second
// run's new objects would take the names of objects the first one stored.
// So a PID that the store already holds (`taken`, which the host connects
// to the store's index) is passed over, and the next one is made instead.
class PidMaker {
public:
    using Taken = std::function<bool(const Pid&)>;

    PidMaker(Clock& clock, const MachineId& machine) : clock_(clock), machine_(machine) {}
    void set_taken(Taken taken) { taken_ = std::move(taken); }

    void seedpids() { generator_.seedpids(clock_.ticks_since_midnight()); }
    Pid newpid() {
        for (;;) {
            const Pid pid = generator_.newpid(seconds_since_1970(clock_.now()), machine_);
            if (!taken_ || !taken_(pid)) return pid;
            ++passed_over_;
        }
    }
    const PidGenerator& generator() const { return generator_; }
    // PIDs passed over because the store held them already.
    uint64_t passed_over() const { return passed_over_; }

private:
    Clock& clock_;
    const MachineId& machine_;
    Taken taken_;
    PidGenerator generator_;
    uint64_t passed_over_ = 0;
};

}  // namespace store
