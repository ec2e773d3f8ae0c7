// File dates and times in DOS form, from and to the host's time: a date
// word (year - 1980 in bits 9-15, month 5-8, day 0-4) and a time word (hour
// in bits 11-15, minute 5-10, seconds / 2 in 0-4), in local time.
#pragma once

#include <cstdint>
#include <ctime>

namespace platform::dos {

struct DosStamp {
    uint16_t date = 0;
    uint16_t time = 0;
};

// Times before 1980 give 1980-01-01 00:00:00, times after 2107 the last
// second of 2107: the two ends of what the words can hold.
DosStamp dos_stamp(time_t host);
// The host time of a DOS date and time; fields out of range are carried
// over as the C library's mktime does.
time_t host_time(DosStamp stamp);

}  // namespace platform::dos
