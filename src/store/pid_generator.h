// How new PIDs are made: a serial counter seeded from the BIOS clock, the
// machine id of the configuration, the creation time from the DOS clock and
// a pseudo-random part. The state lives as long as the run-time system;
// nothing resets it between programs.
#pragma once

#include <array>
#include <cstdint>

#include "store/calendar.h"
#include "store/pid.h"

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

using MachineId = std::array<uint16_t, 3>;

class PidGenerator {
public:
    // The serial counter starts at the low 16 bits of the tick count,
    // taken as a signed number.
    void seedpids(uint32_t ticks) { serial_ = int32_t(int16_t(uint16_t(ticks))); }

    Pid newpid(int32_t creation_time, const MachineId& machine);

    int32_t serial_counter() const { return serial_; }

private:
    uint32_t next_random();

    int32_t serial_ = 0;
    uint32_t seed_ = 0;          // S
    uint32_t previous_ = 98761;  // P
};

}  // namespace store
