// The configuration reader's six scanning patterns: literal keys, values up
// to white space, and a tolerance that keeps previous values and goes on
// where a match broke off.
#include "store/config/config.h"

#include <gtest/gtest.h>

namespace store {
namespace {

// Feeds configuration text straight to read_config and compares the settings it hands back. A row
// of the table pairs one text with the strings and machine id expected from it, and a single loop
// runs the rows from empty settings. The later tests start from filled settings, from values at
// the length limit, and from text that has gone through text_mode first. Each call is given its
// previous settings as an argument, so no test depends on another.
struct Case {
    const char* what;
    const char* text;
    const char* index;
    const char* heap;
    const char* pidlam;
    const char* newindex;
    const char* oldindex;
    MachineId machine;
};

// Patterns run in a fixed order and leave unread text for the next one. With HEAPFIEL the match
// uses up HEAPFI and stops at E, so the later keys are compared with "EL=b" and fail. With
// HEAPFILE after PIDLAMFILE, the heap pattern fails at the first letter and uses up nothing, so
// PIDLAMFILE still matches. Machine id words are hexadecimal: 12345 keeps 0x2345.
const Case kCases[] = {
    {"all six entries", "INDEXFILE=a.idx\nHEAPFILE=b.hp\nPIDLAMFILE=c\nNEWINDEX=d\nOLDINDEX=e\nMACHINEID=1 2 ff\n",
     "a.idx", "b.hp", "c", "d", "e", {1, 2, 0xFF}},
    {"blank lines and blanks between entries", "INDEXFILE=a  \n\n\t HEAPFILE=b\nPIDLAMFILE=c NEWINDEX=d\n\nOLDINDEX=e\nMACHINEID=  10   20 0X30",
     "a", "b", "c", "d", "e", {0x10, 0x20, 0x30}},
    {"first entry missing: the later ones are read", "HEAPFILE=b\nPIDLAMFILE=c\nNEWINDEX=d\nOLDINDEX=e\nMACHINEID=1 2 3\n",
     "", "b", "c", "d", "e", {1, 2, 3}},
    {"misspelt key: the match breaks off inside it, later keys fail there",
     "INDEXFILE=a\nHEAPFIEL=b\nPIDLAMFILE=c\nNEWINDEX=d\nOLDINDEX=e\nMACHINEID=1 2 3\n",
     "a", "", "", "", "", {0, 0, 0}},
    {"an entry out of order is skipped", "INDEXFILE=a\nPIDLAMFILE=c\nHEAPFILE=b\n", "a", "", "c", "", "", {0, 0, 0}},
    {"an empty value takes the next word", "INDEXFILE=\nHEAPFILE=b\n", "HEAPFILE=b", "", "", "", "", {0, 0, 0}},
    {"value ends at white space; the rest breaks the next match", "INDEXFILE=a b\nHEAPFILE=h\n", "a", "", "", "", "", {0, 0, 0}},
    {"machine id cut short keeps the words it read", "OLDINDEX=e\nMACHINEID=7 zz", "", "", "", "", "e", {7, 0, 0}},
    {"machine id words keep their low 16 bits", "INDEXFILE=a\nHEAPFILE=b\nPIDLAMFILE=c\nNEWINDEX=d\nOLDINDEX=e\nMACHINEID=12345 -1 abcd\n",
     "a", "b", "c", "d", "e", {0x2345, 0xFFFF, 0xABCD}},
    {"empty file", "", "", "", "", "", "", {0, 0, 0}},
    {"DOS paths as values", "INDEXFILE=C:\\STORE\\INDEX.DAT\nHEAPFILE=\\heap\n", "C:\\STORE\\INDEX.DAT", "\\heap", "", "", "", {0, 0, 0}},
};

TEST(ConfigReader, ScanningPatterns) {
    for (const Case& c : kCases) {
        ConfigResult r = read_config(c.text, Settings{});
        EXPECT_FALSE(r.too_long) << c.what;
        EXPECT_EQ(r.settings.index_file, c.index) << c.what;
        EXPECT_EQ(r.settings.heap_file, c.heap) << c.what;
        EXPECT_EQ(r.settings.pidlam_file, c.pidlam) << c.what;
        EXPECT_EQ(r.settings.new_index, c.newindex) << c.what;
        EXPECT_EQ(r.settings.old_index, c.oldindex) << c.what;
        EXPECT_EQ(r.settings.machine_id, c.machine) << c.what;
    }
}

TEST(ConfigReader, MissingEntriesKeepTheirPreviousValues) {
    // Every previous value is distinct, so a field that was cleared or given its neighbour's value
    // shows up.
    Settings before{"i0", "h0", "p0", "n0", "o0", {9, 8, 7}};
    ConfigResult r = read_config("HEAPFILE=h1\nNEWINDEX=n1\n", before);
    EXPECT_EQ(r.settings.index_file, "i0");
    EXPECT_EQ(r.settings.heap_file, "h1");
    EXPECT_EQ(r.settings.pidlam_file, "p0");
    EXPECT_EQ(r.settings.new_index, "n1");
    EXPECT_EQ(r.settings.old_index, "o0");
    EXPECT_EQ(r.settings.machine_id, (MachineId{9, 8, 7}));
}

TEST(ConfigReader, ValuesOfMoreThan79CharactersAreRefused) {
    // 79 is the longest length accepted and 80 the first refused, which pins the limit from both
    // sides.
    std::string ok(79, 'x'), long_one(80, 'y');
    ConfigResult fits = read_config("INDEXFILE=" + ok + "\n", Settings{});
    EXPECT_FALSE(fits.too_long);
    EXPECT_EQ(fits.settings.index_file, ok);
    ConfigResult r = read_config("INDEXFILE=a\nHEAPFILE=" + long_one + "\nPIDLAMFILE=c\n", Settings{});
    // An ASSERT, because the next line dereferences too_long and must not run when it is empty.
    ASSERT_TRUE(r.too_long);
    EXPECT_EQ(*r.too_long, "HEAPFILE=");
    // The refused value is not stored cut to 79 characters; the field keeps its previous value.
    EXPECT_EQ(r.settings.heap_file, "");
}

TEST(ConfigReader, TextModeDropsCarriageReturnsBeforeLineFeedsAndEndsAtCtrlZ) {
    // Only a carriage return directly before a line feed goes; the one before the equals sign
    // stays. The escape \x1A ends where it does because g is no hexadecimal digit; a following
    // letter from a to f would become part of it.
    EXPECT_EQ(text_mode("A=1\r\nB\r=2\r\n\x1Agarbage"), "A=1\nB\r=2\n");
    ConfigResult r = read_config(text_mode("INDEXFILE=a\r\n\x1AHEAPFILE=b\r\n"), Settings{});
    EXPECT_EQ(r.settings.index_file, "a");
    EXPECT_EQ(r.settings.heap_file, "");
}

}  // namespace
}  // namespace store
