// The time-of-day clock: ticks since midnight at 18.2 a second, as the BIOS
// counts them (1573040 ticks make a day), derived from the host's local time.
#pragma once

#include <cstdint>

namespace platform::bios {

constexpr uint32_t kTicksPerDay = 1573040;
constexpr uint32_t kMillisecondsPerDay = 86400000;

// Ticks for a time of day given in milliseconds since midnight.
constexpr uint32_t ticks_for_milliseconds(uint32_t ms) {
    return uint32_t(uint64_t(ms % kMillisecondsPerDay) * kTicksPerDay / kMillisecondsPerDay);
}

// Milliseconds since local midnight on the host clock.
uint32_t milliseconds_since_midnight();

// Ticks since local midnight on the host clock, 0 to 1573039.
inline uint32_t ticks_since_midnight() { return ticks_for_milliseconds(milliseconds_since_midnight()); }

}  // namespace platform::bios
