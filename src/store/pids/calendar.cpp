// Civil date arithmetic on the proleptic Gregorian calendar.
#include "store/pids/calendar.h"

namespace store {

namespace {

// Days since 1970-01-01 of a civil date.
int64_t days_from_civil(int64_t y, int m, int d) {
    // Years are counted from March, which puts the leap day last; January and February belong to
    // the year before.
    y -= m <= 2;
    int64_t era = (y >= 0 ? y : y - 399) / 400;
    int64_t yoe = y - era * 400;
    // Days since 1 March: 1 March gives 0, 1 April (153 + 2) / 5 = 31.
    int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

// Rounds down where C++ division rounds towards zero: second -1 falls on day -1, leaving 86399
// seconds, which is 23:59:59.
int64_t floor_div(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

}  // namespace

int32_t seconds_since_1970(const DateTime& t) {
    int64_t days = days_from_civil(t.year, t.month, t.day);
    return int32_t(days * 86400 + t.hour * 3600 + t.minute * 60 + t.second);
}

DateTime date_time_of(int32_t seconds) {
    int64_t days = floor_div(seconds, 86400);
    int64_t rest = int64_t(seconds) - days * 86400;
    DateTime t;
    t.hour = int(rest / 3600);
    t.minute = int(rest / 60 % 60);
    t.second = int(rest % 60);
    // Adding 11 keeps the sum positive for days before 1970: day -1 gives 10 % 7 = 3, Wednesday.
    t.weekday = int(((days % 7) + 11) % 7);  // 1970-01-01 was a Thursday

    int64_t z = days + 719468;
    int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    int64_t doe = z - era * 146097;
    // Takes the leap days out first, so that dividing by 365 gives a year from 0 to 399.
    int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    int64_t mp = (5 * doy + 2) / 153;
    t.day = int(doy - (153 * mp + 2) / 5 + 1);
    t.month = int(mp < 10 ? mp + 3 : mp - 9);
    t.year = int(yoe + era * 400 + (t.month <= 2));
    return t;
}

}  // namespace store
