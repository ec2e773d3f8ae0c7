// Conversion between the DOS clock's local date and time and seconds since
// 1 January 1970. The local time is taken as it is, with no time-zone
// offset, both when a PID is made and when its text is printed, so a PID
// prints the wall-clock time of its creation on any host.
#pragma once

#include <cstdint>

namespace store {

struct DateTime {
    int year = 1970;  // 1980..2107 from DOS, anything from a PID
    int month = 1;    // 1..12
    int day = 1;      // 1..31
    int hour = 0;
    int minute = 0;
    int second = 0;
    int weekday = 4;  // 0 Sunday .. 6 Saturday
};

int32_t seconds_since_1970(const DateTime& t);
DateTime date_time_of(int32_t seconds);

}  // namespace store
