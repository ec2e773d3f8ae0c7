// The printed text of a PID.
#include <cstdio>

#include "store/pids/calendar.h"
#include "store/pids/pid.h"

namespace store {

// Builds the text from the creation time, split into calendar fields, followed by the serial, the
// six machine bytes and the random part in hex. printpid writes the same text to a stream and adds
// no newline.
std::string pidtext(const Pid& pid) {
    static constexpr const char* kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    DateTime t = date_time_of(pid.creation_time());
    char when[64];
    // Months count from 1, so month 3 picks kMonths[2], "Mar"; weekdays count from 0, which is
    // "Sun".
    std::snprintf(when, sizeof when, "%s %s %02d %02d:%02d:%02d %4d", kDays[t.weekday],
                  kMonths[t.month - 1], t.day, t.hour, t.minute, t.second, t.year);
    const uint8_t* m = pid.bytes.data() + kPidMachine;
    char text[128];
    std::snprintf(text, sizeof text, "%s %04x:%02x %02x %02x %02x %02x %02x:%08lx", when,
                  unsigned(pid.serial()), m[0], m[1], m[2], m[3], m[4], m[5],
                  static_cast<unsigned long>(pid.random_part()));
    return text;
}

void printpid(base::OutputStream& out, const Pid& pid) { out.printf("%s", pidtext(pid).c_str()); }

}  // namespace store
