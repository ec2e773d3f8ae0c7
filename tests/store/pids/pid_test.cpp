// PIDs: the hash key, the printed text, the calendar behind it and the
// generator.
#include <gtest/gtest.h>

#include <array>
#include <set>

#include "store/pids/calendar.h"
#include "store/pids/pid.h"
#include "store/pids/pid_generator.h"

namespace store {
namespace {

// Checks PIDs at two levels: the 16-byte value with its hash key and text, and the generator that
// hands out new ones. Values built by make from a serial and a time are compared with hand-worked
// keys, bytes and strings, and the calendar functions are checked in both directions because the
// printed date depends on them. The generator tests seed a PidGenerator first and then draw PIDs
// in sequence, since its serial counter and creation time carry over from one call to the next.
Pid make(uint16_t serial, int32_t time) {
    Pid p;
    p.set_serial(serial);
    p.set_creation_time(time);
    return p;
}

// The serial is sign-extended before the addition, so 0xFFFF with time 1000 gives 999, and the
// mask clears bit 31: 0x7FFF + 0x7FFFFFFF is 0x80007FFE, which becomes 0x7FFE.
TEST(Pid, HashKeyTakesTheSerialAsSignedPlusTheTimeMaskedTo31Bits) {
    struct Case {
        uint16_t serial;
        int32_t time;
        int32_t key;
    } cases[] = {
        {1, 1000, 1001},
        {0xFFFF, 1000, 999},           // serial -1
        {0x8000, 0x10000, 0x8000},     // serial -32768
        {0x0005, int32_t(0xFFFFFFFE), 0x00000003},  // wraps, then the mask
        {0, int32_t(0x80000000), 0},
        {0x7FFF, 0x7FFFFFFF, 0x7FFE},
    };
    for (const Case& c : cases) EXPECT_EQ(hash_key(make(c.serial, c.time)), c.key) << c.serial;
}

TEST(Pid, LayoutIsLittleEndian) {
    Pid p = make(0x1234, 0x01020304);
    p.set_random_part(0xA1B2C3D4);
    // Serial at 0, machine number at 2 to 7, creation time at 8, random part at 12; stores hold
    // these raw bytes, so the offsets must not move.
    const uint8_t want[16] = {0x34, 0x12, 0, 0, 0, 0, 0, 0, 0x04, 0x03, 0x02, 0x01, 0xD4, 0xC3, 0xB2, 0xA1};
    EXPECT_EQ(0, std::memcmp(p.bytes.data(), want, 16));
}

TEST(Pid, TextIsDateSerialMachineAndRandomPart) {
    Pid p = make(0x00AB, 951827696);  // Tue Feb 29 12:34:56 2000
    const uint8_t machine[6] = {0x01, 0x00, 0x02, 0x00, 0xFF, 0x00};
    std::memcpy(p.bytes.data() + 2, machine, 6);
    p.set_random_part(0x236A5286);
    EXPECT_EQ(pidtext(p), "Tue Feb 29 12:34:56 2000 00ab:01 00 02 00 ff 00:236a5286");
    EXPECT_EQ(pidtext(Pid{}), "Thu Jan 01 00:00:00 1970 0000:00 00 00 00 00 00:00000000");
}

TEST(Pid, TextIs56CharactersForYears1000To9999) {
    const int years[] = {1000, 1601, 1969, 1970, 2038};
    for (int y : years) {
        DateTime t{y, 12, 31, 23, 59, 59, 0};
        // The width is 24 for the date, 4 for the serial, 17 for the machine bytes, 8 for the
        // random part and 3 separators, 56 in all.
        Pid p = make(0xFFFF, seconds_since_1970(t));
        EXPECT_EQ(pidtext(p).size(), 56u) << y;
    }
    // Beyond 2038 the 32-bit time cannot go; the year field still takes 4.
    EXPECT_EQ(pidtext(make(0, INT32_MIN)), "Fri Dec 13 20:45:52 1901 0000:00 00 00 00 00 00:00000000");
}

TEST(Calendar, RoundTripsDosTimesTheSameWayBothWays) {
    struct Case {
        DateTime t;
        int32_t seconds;
        const char* weekday;
    } cases[] = {
        {{1970, 1, 1, 0, 0, 0, 0}, 0, "Thu"},
        {{1980, 1, 1, 0, 0, 0, 0}, 315532800, "Tue"},
        {{1999, 12, 31, 23, 59, 59, 0}, 946684799, "Fri"},
        {{2000, 2, 29, 12, 34, 56, 0}, 951827696, "Tue"},
        {{2026, 12, 22, 3, 4, 5, 0}, 1797908645, "Tue"},
    };
    const char* days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    for (const Case& c : cases) {
        EXPECT_EQ(seconds_since_1970(c.t), c.seconds);
        // The weekday is worked out from the seconds alone: 315532800 is 3652 days, 5 more than
        // whole weeks, and Thursday plus 5 is Tuesday.
        DateTime back = date_time_of(c.seconds);
        EXPECT_EQ(back.year, c.t.year);
        EXPECT_EQ(back.month, c.t.month);
        EXPECT_EQ(back.day, c.t.day);
        EXPECT_EQ(back.hour, c.t.hour);
        EXPECT_EQ(back.minute, c.t.minute);
        EXPECT_EQ(back.second, c.t.second);
        EXPECT_STREQ(days[back.weekday], c.weekday) << c.seconds;
    }
}

TEST(PidGenerator, SerialCountsUpFromTheTicksAndTheRandomPartFollowsTheGenerator) {
    PidGenerator g;
    g.seedpids(0x0013FFFE);  // only the low 16 bits count: -2
    EXPECT_EQ(g.serial_counter(), -2);
    const MachineId machine{1, 2, 0xFF};
    struct Want {
        uint16_t serial;
        uint32_t random;
    } want[] = {{0xFFFE, 0x236A5286}, {0xFFFF, 0x68FE8EC5}, {0x0000, 0x735BCE74}};
    for (const Want& w : want) {
        Pid p = g.newpid(951827696, machine);
        EXPECT_EQ(p.serial(), w.serial);
        EXPECT_EQ(p.random_part(), w.random);
        EXPECT_EQ(p.creation_time(), 951827696);
        const uint8_t m[6] = {1, 0, 2, 0, 0xFF, 0};
        EXPECT_EQ(0, std::memcmp(p.bytes.data() + 2, m, 6));
    }
    // Each PID takes the counter's value before it is raised, so three PIDs from -2 use -2, -1 and
    // 0 and leave 1.
    EXPECT_EQ(g.serial_counter(), 1);
}

TEST(PidGenerator, PidsOfOneSecondDiffer) {
    PidGenerator g;
    g.seedpids(7);
    Pid a = g.newpid(1000, {}), b = g.newpid(1000, {});
    EXPECT_NE(a, b);
    EXPECT_NE(a.serial(), b.serial());
    EXPECT_NE(a.random_part(), b.random_part());
}

TEST(PidGenerator, NoPidRepeatsWithinARun) {
    // A million PIDs at a rate no clock second can tell apart, then a clock
    // that goes back: the generator's serial and random part alone repeat
    // well inside that, so every PID must still be new.
    PidGenerator g;
    g.seedpids(0x1234);
    std::set<std::array<uint8_t, 16>> seen;
    int32_t latest = 0;
    for (int i = 0; i < 1000000; ++i) {
        // The clock falls back when the generator has already lent itself 13 seconds (900000 /
        // 65536), so it must go on from 5013 and not return to 4000.
        const int32_t now = i < 900000 ? 5000 : 4000;
        const Pid p = g.newpid(now, {1, 2, 3});
        // ASSERT stops at the first repeat, which keeps a broken generator from printing a message
        // for every later PID.
        ASSERT_TRUE(seen.insert(p.bytes).second) << "PID " << i << " repeats an earlier one";
        ASSERT_GE(p.creation_time(), latest) << i;
        latest = p.creation_time();
    }
    // The last PID has index 999999, and 999999 / 65536 is 15 as well, so the final time is 5015.
    EXPECT_EQ(latest, 5000 + 1000000 / 65536);  // one second lent per 65536 PIDs
}

TEST(PidGenerator, CreationTimeIsTheClocksWhileASecondGivesFewerThan65536) {
    PidGenerator g;
    g.seedpids(0);
    // Repeated seconds and the jump from 101 to 250 both have to come through unchanged: time is
    // lent only once the serials of a second are used up.
    for (int32_t t : {100, 100, 101, 250, 250, 251})
        EXPECT_EQ(g.newpid(t, {}).creation_time(), t);
}

}  // namespace
}  // namespace store
