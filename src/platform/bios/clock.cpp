// Host local time of day for the BIOS clock.
#include "platform/bios/clock.h"

#include <sys/time.h>

#include <ctime>

namespace platform::bios {

uint32_t milliseconds_since_midnight() {
    timeval tv{};
    gettimeofday(&tv, nullptr);
    time_t seconds = tv.tv_sec;
    tm local{};
    localtime_r(&seconds, &local);
    uint32_t s = uint32_t(local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec);
    if (s >= 86400) s = 86399;  // a leap second stays inside the day
    return s * 1000 + uint32_t(tv.tv_usec / 1000);
}

}  // namespace platform::bios
