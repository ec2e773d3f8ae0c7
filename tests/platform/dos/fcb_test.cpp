// File names in FCB form: function 29h's parser, host names as DOS shows
// them, wildcard matching, and file dates and times.
#include "platform/dos/fcb.h"

#include <gtest/gtest.h>

#include "platform/dos/dos_time.h"

namespace platform::dos {
namespace {

// The result keeps all the padding blanks, so the comparisons below check each character's place
// in the fixed name and extension fields: "README  TXT" and "README TXT" differ.
std::string text(const FcbName& f) { return std::string(f.begin(), f.end()); }

TEST(Fcb, ParsesAsFunction29hDoes) {
    struct Case {
        const char* in;
        uint8_t flags;
        uint8_t drive;
        const char* name;
        size_t end;
        // These flags tell a blank field from one that was written. "name." still counts as having
        // an extension, because the dot was there, although the field stays blank.
        bool name_given, extension_given;
    } cases[] = {
        {"readme.txt", 0, 0, "README  TXT", 10, true, true},
        {"  c:file*.t?  rest", 1, 3, "FILE????T? ", 12, true, true},
        {";  x.y", 1, 0, "X       Y  ", 6, true, true},   // one separator skipped
        {";x.y", 0, 0, "           ", 0, false, false},   // not without the flag
        {"toolongname.text", 0, 0, "TOOLONGNTEX", 16, true, true},  // the rest of each field is skipped
        {"*.*", 0, 0, "???????????", 3, true, true},
        {"name.", 0, 0, "NAME       ", 5, true, true},
        {"dir\\file", 0, 0, "DIR        ", 3, true, false},  // a backslash ends the name
        {"a:", 0, 1, "           ", 2, false, false},
        {"", 1, 0, "           ", 0, false, false},
    };
    for (const Case& c : cases) {
        const ParsedFileName p = parse_file_name(c.in, c.flags);
        EXPECT_EQ(p.drive, c.drive) << c.in;
        EXPECT_EQ(text(p.name), c.name) << c.in;
        EXPECT_EQ(p.end, c.end) << c.in;
        EXPECT_EQ(p.name_given, c.name_given) << c.in;
        EXPECT_EQ(p.extension_given, c.extension_given) << c.in;
    }
    // Parsing does not stop at a drive that is absent. The drive number is only reported, and
    // zero, meaning none was written, counts as valid.
    EXPECT_FALSE(parse_file_name("a:x", 0).drive_valid());
    EXPECT_TRUE(parse_file_name("c:x", 0).drive_valid());
    EXPECT_TRUE(parse_file_name("x", 0).drive_valid());
}

// A host name either fits 8.3 form exactly or gets no FCB name at all. Nothing is shortened:
// "12345678.123" fills both fields, and one more character in either field makes the name
// invisible.
TEST(Fcb, HostNamesThatDosCanName) {
    struct Case {
        const char* host;
        const char* fcb;  // nullptr: not shown
    } cases[] = {
        {"readme.txt", "README  TXT"}, {"A", "A          "},       {"x.c", "X       C  "},
        {".", ".          "},          {"..", "..         "},      {"12345678.123", "12345678123"},
        {"123456789", nullptr},        {"a.bcde", nullptr},        {"two.dots.txt", nullptr},
        {".hidden", nullptr},          {"with space", nullptr},    {"plus+.txt", nullptr},
        {"name.", nullptr},            {"~$#!.{}", "~$#!    {} "},
    };
    for (const Case& c : cases) {
        const std::optional<FcbName> f = fcb_from_host_name(c.host);
        ASSERT_EQ(f.has_value(), c.fcb != nullptr) << c.host;
        if (f) {
            EXPECT_EQ(text(*f), c.fcb) << c.host;
        }
    }
    // The way back drops the padding and writes the dot only when the extension has characters, so
    // "sub" does not become "SUB.".
    EXPECT_EQ(name_from_fcb(*fcb_from_host_name("readme.txt")), "README.TXT");
    EXPECT_EQ(name_from_fcb(*fcb_from_host_name("sub")), "SUB");
}

TEST(Fcb, WildcardsMatchAnyCharacterIncludingBlanks) {
    const FcbName all = parse_file_name("*.*", 0).name;
    // The star stops at the end of the name field, so the extension stays blank and matches only
    // blanks.
    const FcbName bare = parse_file_name("*", 0).name;
    // This becomes "?       T?T". It matches "A       TXT", but fails on README at the second
    // character, where a blank meets an E.
    const FcbName one = parse_file_name("?.t?t", 0).name;
    const FcbName readme = *fcb_from_host_name("readme.txt");
    const FcbName a = *fcb_from_host_name("a.txt");
    const FcbName sub = *fcb_from_host_name("sub");
    EXPECT_TRUE(fcb_matches(all, readme));
    EXPECT_TRUE(fcb_matches(all, sub));
    EXPECT_FALSE(fcb_matches(bare, readme));  // "*" is names without an extension
    EXPECT_TRUE(fcb_matches(bare, sub));
    EXPECT_TRUE(fcb_matches(one, a));
    EXPECT_FALSE(fcb_matches(one, readme));
    EXPECT_TRUE(has_wildcards(one));
    EXPECT_FALSE(has_wildcards(readme));
}

TEST(DosTime, StampsRoundTripAndClampToWhatTheWordsHold) {
    tm t{};
    // The year counts from 1900 and the month from 0, so this is 3 February 2001, 04:05:07. A
    // negative tm_isdst leaves it to mktime to find out whether summer time applies.
    t.tm_year = 101, t.tm_mon = 1, t.tm_mday = 3, t.tm_hour = 4, t.tm_min = 5, t.tm_sec = 7, t.tm_isdst = -1;
    const time_t when = mktime(&t);
    const DosStamp s = dos_stamp(when);
    EXPECT_EQ(s.date, (21 << 9) | (2 << 5) | 3);
    EXPECT_EQ(s.time, (4 << 11) | (5 << 5) | 3);  // two-second steps
    // Seven seconds are stored as 3 steps and come back as 6, hence one second less.
    EXPECT_EQ(host_time(s), when - 1);
    EXPECT_EQ(dos_stamp(0).date, (0 << 9) | (1 << 5) | 1);  // 1970: the words start in 1980
    EXPECT_EQ(dos_stamp(0).time, 0);
    tm far_on{};
    // The year 2200 is past the seven bits of the year field, so the stamp stops at 31 December of
    // 1980 + 127, which is 2107.
    far_on.tm_year = 300, far_on.tm_mon = 0, far_on.tm_mday = 1, far_on.tm_isdst = -1;
    EXPECT_EQ(dos_stamp(mktime(&far_on)).date, (127 << 9) | (12 << 5) | 31);
}

}  // namespace
}  // namespace platform::dos
