/*
 * Packs host times into DOS date and time words and back, both ways in local time; 5 March 2024
 * packs to (44 << 9) | (3 << 5) | 5 = 5865h.
 */
#include "platform/dos/dos_time.h"

namespace platform::dos {

DosStamp dos_stamp(time_t host) {
    tm t{};
    localtime_r(&host, &t);
    if (t.tm_year < 80) return {uint16_t((0 << 9) | (1 << 5) | 1), 0};
    if (t.tm_year > 207) return {uint16_t((127 << 9) | (12 << 5) | 31), uint16_t((23 << 11) | (59 << 5) | 29)};
    const int seconds = t.tm_sec > 59 ? 59 : t.tm_sec;  // a leap second
    return {uint16_t(((t.tm_year - 80) << 9) | ((t.tm_mon + 1) << 5) | t.tm_mday),
            uint16_t((t.tm_hour << 11) | (t.tm_min << 5) | (seconds / 2))};
}

time_t host_time(DosStamp stamp) {
    tm t{};
    t.tm_year = 80 + (stamp.date >> 9);
    t.tm_mon = ((stamp.date >> 5) & 0x0F) - 1;
    t.tm_mday = stamp.date & 0x1F;
    t.tm_hour = stamp.time >> 11;
    t.tm_min = (stamp.time >> 5) & 0x3F;
    t.tm_sec = (stamp.time & 0x1F) * 2;
    // A negative value makes mktime work out itself whether daylight saving applies on that date.
    t.tm_isdst = -1;
    return mktime(&t);
}

}  // namespace platform::dos
