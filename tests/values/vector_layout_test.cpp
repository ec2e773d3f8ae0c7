// The vector format's arithmetic and the text ordering, as tables.
#include <gtest/gtest.h>

#include "values/text_compare.h"
#include "values/vector_layout.h"

namespace values {
namespace {

using namespace vector_layout;

// Each `most` lands exactly on the limit with its header counted: 4 + 14998 x 2, 8 + 3749 x 8 and
// 16 + 1874 x 16 are all 30000, so one more element must exceed it. The header is four bytes or
// one whole element, whichever is larger, which keeps wide elements at multiples of their size.
TEST(VectorLayout, ElementSizesAttributesHeadersAndLimits) {
    struct Case {
        uint16_t e;
        uint8_t attribute;
        uint16_t header;
        int32_t size_of_3;  // object size of 3 elements
        int32_t most;       // largest count within 30000 bytes
    } cases[] = {{1, 0x00, 4, 7, 29996},  {2, 0x04, 4, 10, 14998}, {4, 0x08, 4, 16, 7499},
                 {8, 0x0C, 8, 32, 3749},  {16, 0x10, 16, 64, 1874}};
    for (const Case& c : cases) {
        EXPECT_EQ(attribute_of(c.e), c.attribute) << c.e;
        EXPECT_EQ(element_size_of(c.attribute), c.e) << c.e;
        EXPECT_EQ(header_size(c.e), c.header) << c.e;
        EXPECT_EQ(object_size(3, c.e), c.size_of_3) << c.e;
        // Counting has to undo sizing, because bounds are worked out from the object's size: (64 -
        // 16) / 16 = 3 for pointers.
        EXPECT_EQ(element_count(c.size_of_3, c.e), 3) << c.e;
        EXPECT_LE(object_size(c.most, c.e), kMaxObjectSize) << c.e;
        EXPECT_GT(object_size(c.most + 1, c.e), kMaxObjectSize) << c.e;
        EXPECT_EQ(object_size(0, c.e), c.header) << c.e;
    }
    // Sizes in 32 bits: the largest 16-bit request is not wrapped small.
    EXPECT_EQ(object_size(65536, 16), 65537 * 16);
}

// The size code starts at bit 2. Bits 0, 1 and 6 must not disturb it (03h and 40h still give 1,
// 4Ch gives 8), and codes above 4 also give 16, as 14h and 18h show.
TEST(VectorLayout, ElementSizeOfAnyAttributeByte) {
    struct Case {
        uint8_t attribute;
        uint16_t e;
    } cases[] = {{0x00, 1}, {0x04, 2}, {0x08, 4}, {0x0C, 8}, {0x10, 16}, {0x18, 16},
                 {0x14, 16}, {0x3C, 16}, {0x40, 1}, {0x4C, 8}, {0x03, 1}, {0xFF, 16}};
    for (const Case& c : cases) EXPECT_EQ(element_size_of(c.attribute), c.e) << int(c.attribute);
    // In the other direction there is no such leniency: zero, negative numbers, sizes that are not
    // powers of two and 32 have no code.
    for (int e : {0, 3, 5, 6, 7, 9, 32, -1}) EXPECT_FALSE(code_of(e)) << e;
}

// An offset is the header plus the distance from the lower bound in elements: for index 2 over
// lower bound -2, 8 + 4 x 8 = 40.
TEST(VectorLayout, ElementOffsetsFromTheLowerBound) {
    EXPECT_EQ(element_offset(-2, -2, 8), 8);
    EXPECT_EQ(element_offset(2, -2, 8), 40);
    EXPECT_EQ(element_offset(5, 5, 2), 4);
    EXPECT_EQ(element_offset(3, 0, 16), 64);
}

// As signed characters E9h would be -23 and sort before "A"; as a byte it is 233 and sorts after.
// A shorter text sorts first because its NUL is compared with the other's next character.
TEST(TextCompare, OrdersByUnsignedBytesUpToTheFirstNul) {
    struct Case {
        const char* a;
        const char* b;
        int sign;
    } cases[] = {{"abc", "abd", -1}, {"abc", "abc", 0}, {"ab", "abc", -1}, {"b", "a", 1},
                 {"", "", 0},        {"", "a", -1},     {"\xE9", "A", 1},  {"A", "\xE9", -1},
                 {"\x80", "\x7F", 1}};
    for (const Case& c : cases) {
        const int r = compare_text(reinterpret_cast<const uint8_t*>(c.a),
                                   reinterpret_cast<const uint8_t*>(c.b));
        EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.a << " / " << c.b;
    }
    // The result is the difference of the first differing bytes.
    EXPECT_EQ(compare_text(reinterpret_cast<const uint8_t*>("\xE9"),
                           reinterpret_cast<const uint8_t*>("A")),
              233 - 65);
}

}  // namespace
}  // namespace values
