// Reading a PID given on the command line.
#include "brindle-store/pid_argument.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "store/pids/calendar.h"

namespace brindle_store {

namespace {

// Turns a PID typed by a person into its 16 bytes and back into digits. parse_pid tries the
// 32-digit form first and then the printed text; the two cannot be confused, since the first
// demands exactly 32 hexadecimal digits. A form that does not fit gives an empty result rather
// than an error, so the caller decides what to say.
std::optional<store::Pid> from_hex(std::string_view text) {
    if (text.size() != 2 * store::kPidSize) return std::nullopt;
    store::Pid pid;
    for (size_t i = 0; i < store::kPidSize; ++i) {
        unsigned v = 0;
        for (char c : text.substr(2 * i, 2)) {
            if (!std::isxdigit(static_cast<unsigned char>(c))) return std::nullopt;
            v = v * 16 + unsigned(std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : std::tolower(c) - 'a' + 10);
        }
        pid.bytes[i] = uint8_t(v);
    }
    return pid;
}

// Reads the fields loosely with sscanf, builds a PID from them and accepts it only if it prints as
// the same text.
std::optional<store::Pid> from_text(std::string_view text) {
    static constexpr const char* kMonths = "JanFebMarAprMayJunJulAugSepOctNovDec";
    char weekday[4] = {}, month[4] = {};
    store::DateTime t;
    unsigned serial = 0, m[6] = {};
    unsigned long random = 0;
    const std::string s(text);
    int used = 0;
    // All 15 fields must be read. %n is not counted among them; it stores how far the reading got,
    // so text left over after the last field is refused.
    if (std::sscanf(s.c_str(), "%3s %3s %d %d:%d:%d %d %4x:%2x %2x %2x %2x %2x %2x:%8lx%n", weekday, month, &t.day,
                    &t.hour, &t.minute, &t.second, &t.year, &serial, &m[0], &m[1], &m[2], &m[3], &m[4], &m[5],
                    &random, &used) != 15 ||
        size_t(used) != s.size())
        return std::nullopt;
    const char* found = std::strstr(kMonths, month);
    // strstr also finds pieces of names: "anF" is found at 1, which is no multiple of 3, and "Ma"
    // at 6 fails on its length. "Feb" at 3 gives month 2.
    if (!found || std::strlen(month) != 3 || (found - kMonths) % 3 != 0) return std::nullopt;
    t.month = int((found - kMonths) / 3 + 1);
    store::Pid pid;
    pid.set_serial(uint16_t(serial));
    for (int i = 0; i < 6; ++i) pid.bytes[store::kPidMachine + i] = uint8_t(m[i]);
    pid.set_creation_time(store::seconds_since_1970(t));
    pid.set_random_part(uint32_t(random));
    // The text must be the one this PID prints as, weekday included.
    if (store::pidtext(pid) != s) return std::nullopt;
    return pid;
}

}  // namespace

std::optional<store::Pid> parse_pid(std::string_view text) {
    if (auto p = from_hex(text)) return p;
    return from_text(text);
}

// Two lower-case digits for a byte, zeros kept, so from_hex reads the result back to the same PID.
std::string pid_hex(const store::Pid& pid) {
    std::string out;
    char two[3];
    for (uint8_t b : pid.bytes) {
        std::snprintf(two, sizeof two, "%02x", b);
        out += two;
    }
    return out;
}

}  // namespace brindle_store
