// mkstring, charstring and the single-character string cache in the save
// area.
#include "values/values_fixture.h"

namespace values::testing {
namespace {

using StringCacheTest = ValuesTest;

// A string object is a 4-byte length followed by the text. The longest case, 29996 characters,
// therefore makes an object of 30000 bytes. The third case passes its length explicitly because it
// starts with a zero byte.
TEST_F(StringCacheTest, MkstringMakesStringsOfAnyLength) {
    struct Case {
        std::string text;
    } cases[] = {{""}, {"x"}, {std::string("\0\x7F\x80\xFF", 4)}, {std::string(29996, 'z')}};
    for (const Case& c : cases) {
        const store::Pid s = string(1, c.text);
        EXPECT_EQ(bytes_of(s), string_bytes(c.text)) << c.text.size();
        EXPECT_EQ(heap.attribute(s), 0);
        EXPECT_EQ(heap.flags(s), 0);
    }
}

TEST_F(StringCacheTest, MkstringBeyondTheLargestStringReachesTheSizeCheck) {
    // 29997 is one character too long and reports 30001. The other two, with the 4 length bytes
    // added, no longer fit in 16 bits (65532 + 4 = 65536), and the reported size stays at 65535.
    for (uint32_t count : {29997u, 65532u, 70000u}) {
        streams.clear();
        fatal.terminated = true;
        std::vector<char> text(count, 'q');
        EXPECT_EQ(ended([&] { strings.mkstring(text.data(), cell(1), count); }), "called from layer 3");
        EXPECT_EQ(streams.out_text(), "size = " + std::to_string(std::min<uint32_t>(count + 4, 65535)) + " ");
    }
}

TEST_F(StringCacheTest, CharstringHandsOutOneStringPerCode) {
    strings.charstring('a', cell(1));
    strings.charstring('a', cell(2));
    EXPECT_EQ(pid(cell(1)), pid(cell(2)));
    EXPECT_EQ(text_of(pid(cell(1))), "a");
    strings.charstring('b', cell(3));
    EXPECT_NE(pid(cell(3)), pid(cell(1)));
    // The slot in the save area holds the PID and its filled flag.
    EXPECT_EQ(pid(area.cache_string('a')), pid(cell(1)));
    EXPECT_NE(mem().read8(area.cache_flag('a')), 0);
    // Codes above 127 stand for their low 7 bits.
    strings.charstring(uint8_t('a' | 0x80), cell(4));
    EXPECT_EQ(pid(cell(4)), pid(cell(1)));
}

// The length 1 comes first, low byte first, then the character itself, so code zero is not taken
// for an empty string.
TEST_F(StringCacheTest, CharstringOfCodeZeroIsOneZeroByte) {
    strings.charstring(0, cell(1));
    EXPECT_EQ(bytes_of(pid(cell(1))), (std::vector<uint8_t>{1, 0, 0, 0, 0}));
}

// The flag alone decides whether a cached string is used: the old PID is still in its slot after
// clear(), yet the next charstring makes a new object.
TEST_F(StringCacheTest, ClearingDropsTheFlagsButLeavesThePids) {
    strings.charstring('q', cell(1));
    strings.clear();
    EXPECT_FALSE(strings.filled('q'));
    EXPECT_EQ(pid(area.cache_string('q')), pid(cell(1)));
    strings.charstring('q', cell(2));
    EXPECT_NE(pid(cell(2)), pid(cell(1))) << "a new object after clearing";
    EXPECT_TRUE(strings.filled('q'));
}

// The second object is the control. Both PIDs are also in cells, so the survival of the first
// comes from its slot in the save area's cache.
TEST_F(StringCacheTest, CachedStringsSurviveACollection) {
    strings.charstring('k', cell(1));
    make(2, 100);  // referenced from nowhere the collector scans
    object_store.collect(0);
    EXPECT_TRUE(resident(pid(cell(1))));
    EXPECT_FALSE(resident(pid(cell(2))));
}

}  // namespace
}  // namespace values::testing
