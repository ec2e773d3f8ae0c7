// The string procedures through their stubs: literals, slices with their
// bounds, comparison by the text forms, joining, and the text form itself.
#include "values/values_fixture.h"

namespace values::testing {
namespace {

// Hands the string procedures their operands in a parameter block and checks the result along with
// what the call left in the heap, the arena, the error context and the output. Helpers make
// strings whose PIDs go into the block; `call` runs the procedure and returns its run-time error,
// or an empty text; the result is then read from the block or through `registered()`. The last
// operand lies at +2 with earlier ones above it, and `_substrop` and `_concat` write their result
// PID over the first operand. Read a result before the next call, which replaces the block.
class StringsTest : public ValuesTest {
protected:
    // `_substrop` of `text`; the slice's text, or "!" and the run-time error.
    std::string slice(const std::string& text, int16_t start, int16_t length) {
        fatal.terminated = true;
        const std::string end = call("_substrop", Operands().pid(string(1, text)).word(start).word(length));
        // After an error the block holds no result PID, so this must come before `block_pid`.
        if (!end.empty()) return "!" + end;
        // Length at +2 and start at +4 put the string's PID, and so the result, at +6.
        const store::Pid result = block_pid(6);
        EXPECT_EQ(bytes_of(result)[0], 1) << "lower bound";
        EXPECT_EQ(heap.attribute(result), 0);
        return text_of(result);
    }
    int compare(const std::string& left, const std::string& right) {
        EXPECT_EQ(call("_compstr", Operands().pid(string(1, left)).pid(string(2, right))), "");
        // AX is taken as signed, so 0xFFFF comes back as -1.
        return int16_t(ax());
    }
    // Writes a literal (length word, characters) at 3000:off.
    platform::FarPtr literal(uint16_t off, const std::string& text) {
        mem().write16(0x3000, off, uint16_t(text.size()));
        for (size_t i = 0; i < text.size(); ++i) mem().write8(0x3000, uint16_t(off + 2 + i), uint8_t(text[i]));
        // The offset comes first in a FarPtr.
        return {off, 0x3000};
    }
};

TEST_F(StringsTest, LlstringCopiesTheLiteralIntoANewString) {
    // The last case holds a zero byte and 0xFF: the length word alone decides how much is copied.
    struct Case {
        std::string text;
    } cases[] = {{""}, {"a"}, {"hello"}, {std::string("a\0b\xFF", 4)}};
    for (const Case& c : cases) {
        const platform::FarPtr at = literal(0x100, c.text);
        ASSERT_EQ(call("_llstring", Operands().far(at.off, at.seg)), "");
        const store::Pid s = registered();
        EXPECT_EQ(bytes_of(s), string_bytes(c.text));
        EXPECT_EQ(heap.attribute(s), 0);
        EXPECT_EQ(heap.flags(s), 0);
    }
    EXPECT_EQ(context.name(), "LLSTRING");
    EXPECT_EQ(context.block(), platform::FarPtr({kBlock, kStackSegment}));
}

TEST_F(StringsTest, SlicesInsideTheStringAndTheirBounds) {
    // Positions count from 1. With six characters, start 7 is allowed only for an empty slice, and
    // 5 with length 3 fails because it would end at 7. Start 2 with length 32767 would end at
    // 32768, which wraps to a negative number in 16 signed bits and must still be refused.
    struct Case {
        int16_t start, length;
        const char* result;
    } cases[] = {
        {2, 3, "bcd"},  {1, 0, ""},  {1, 6, "abcdef"}, {6, 1, "f"}, {7, 0, ""},
        {0, 1, "!bounds error"},      {-5, 2, "!bounds error"},
        // Ends past the last character and negative lengths are refused too.
        {5, 3, "!bounds error"},      {7, 1, "!bounds error"},      {8, 0, "!bounds error"},
        {1, -1, "!bounds error"},     {2, 32767, "!bounds error"},
    };
    for (const Case& c : cases) EXPECT_EQ(slice("abcdef", c.start, c.length), c.result) << c.start << "," << c.length;
    EXPECT_EQ(context.name(), "slice");
}

TEST_F(StringsTest, SliceOfAVectorKeepsItsElementSize) {
    // Lower bound -1 with elements 10, 20, 30 of two bytes each, so index 0 is the 20.
    ASSERT_EQ(call("_makevec", Operands().word(-1).word(10).word(20).word(30).word(2).word(3)), "");
    const store::Pid v = registered();
    ASSERT_EQ(call("_substrop", Operands().pid(v).word(0).word(2)), "");
    const store::Pid s = block_pid(6);
    // The slice takes 20 and 30, and its lower bound becomes 1 whatever the source's was.
    EXPECT_EQ(bytes_of(s), (std::vector<uint8_t>{1, 0, 0, 0, 20, 0, 30, 0}));
    EXPECT_EQ(heap.attribute(s), 0x04);
}

TEST_F(StringsTest, SliceReleasesItsScratchBlock) {
    const store::Pid s = string(1, "abcdef");
    // Counted once the operand exists, so that its own blocks stay out of the difference.
    const size_t live = arena.live();
    ASSERT_EQ(call("_substrop", Operands().pid(s).word(2).word(3)), "");
    // The slice's object and its PID entry, nothing else.
    EXPECT_EQ(arena.live(), live + 2);
}

TEST_F(StringsTest, CompstrOrdersByUnsignedCharacters) {
    // Comparison sees only the text forms: it stops at a zero byte, so "ab\0x" equals "ab\0y", and
    // it ends after 999 characters. A difference at character 1000 is therefore missed, while one
    // at character 999 still counts.
    struct Case {
        std::string left, right;
        int sign;
    } cases[] = {
        {"abc", "abd", -1}, {"abc", "abc", 0}, {"ab", "abc", -1}, {"b", "a", 1},
        {"", "", 0},        {"\xE9", "A", 1},  {"", "x", -1},
        {std::string("ab\0x", 4), std::string("ab\0y", 4), 0},
        {std::string(999, 'q') + "a", std::string(999, 'q') + "b", 0},
        {std::string(998, 'q') + "a", std::string(998, 'q') + "b", -1},
    };
    for (const Case& c : cases) {
        const int r = compare(c.left, c.right);
        EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.left.size() << ":" << c.left.substr(0, 5);
    }
    // The result is the difference of the first unequal characters, 168 here; signed characters
    // would give a negative number.
    EXPECT_EQ(compare("\xE9", "A"), 233 - 65);
    EXPECT_EQ(context.name(), "COMPSTR");
}

TEST_F(StringsTest, ConcatMakesANewString) {
    struct Case {
        std::string left, right;
    } cases[] = {{"", "xy"}, {"ab", ""}, {"", ""}, {"ab", "cd"}, {std::string(500, 'l'), std::string(700, 'r')}};
    for (const Case& c : cases) {
        const store::Pid right = string(2, c.right);
        ASSERT_EQ(call("_concat", Operands().pid(string(1, c.left)).pid(right)), "");
        // Two 16-byte PIDs from +2 put the left operand, and so the result, at +18.
        const store::Pid joined = block_pid(18);
        // Even with an empty left operand the result is an object of its own, not the right
        // string's PID.
        EXPECT_NE(joined, right);
        EXPECT_EQ(text_of(joined), c.left + c.right);
        EXPECT_EQ(bytes_of(joined)[0], 1);
        EXPECT_EQ(block_pid(2), right) << "the right operand stays";
    }
    EXPECT_EQ(context.name(), "CONCAT");
}

TEST_F(StringsTest, ConcatBeyondTheLargestStringIsRefusedByTheHeap) {
    fatal.terminated = true;
    EXPECT_EQ(call("_concat", Operands().pid(string(1, std::string(20000, 'a'))).pid(string(2, std::string(9997, 'b')))),
              "called from layer 3");
    // The size includes the four bytes ahead of the characters: 20000 + 9997 + 4.
    EXPECT_EQ(streams.out_text(), "size = 30001 ");
    // 29996 characters is the largest string.
    streams.clear();
    fatal.terminated = false;
    ASSERT_EQ(call("_concat", Operands().pid(string(1, std::string(20000, 'a'))).pid(string(2, std::string(9996, 'b')))), "");
    EXPECT_EQ(heap.objsize(block_pid(18)), 30000);
}

TEST_F(StringsTest, ConcatOfDifferentElementSizesIsRefused) {
    ASSERT_EQ(call("_iliffepntr", Operands().word(1).word(2).pid(store::Pid{}).word(16).word(1)), "");
    const store::Pid pointers = registered();
    fatal.terminated = true;
    EXPECT_EQ(call("_concat", Operands().pid(string(1, "abc")).pid(pointers)), "vector element sizes differ");
}

TEST_F(StringsTest, OperandsOnlyInTheBlockSurviveCollectionsDuringTheCall) {
    // Memory so short that the scratch block and the result fit only after
    // the collector has freed a large unreferenced object.
    const store::Pid left = string(1, std::string(3000, 'l'));
    const store::Pid right = string(2, std::string(3000, 'r'));
    // Cell 0 goes on holding this object's PID, yet the object is collected: a cell keeps nothing
    // alive, so the strings in cells 1 and 2 depend on the block alone.
    make(0, 24000);
    arena.cap = uint32_t(arena.limit() - 0x2000 - arena.largest()) + 0x0100;
    ASSERT_EQ(call("_concat", Operands().pid(left).pid(right)), "");
    EXPECT_FALSE(resident(pid(cell(0)))) << "the collection ran";
    EXPECT_EQ(text_of(block_pid(18)), std::string(3000, 'l') + std::string(3000, 'r'));

    // The cap is lifted while the next operand and filler are made, then worked out afresh from
    // the arena as it stands.
    arena.cap = 0;
    const store::Pid whole = string(1, "0123456789" + std::string(5000, 'x'));
    make(0, 24000);
    arena.cap = uint32_t(arena.limit() - 0x2000 - arena.largest()) + 0x0100;
    ASSERT_EQ(call("_substrop", Operands().pid(whole).word(3).word(4000)), "");
    EXPECT_FALSE(resident(pid(cell(0)))) << "the collection ran";
    // Start 3 is the digit 2, so eight digits and 3992 of the x's make up the 4000.
    EXPECT_EQ(text_of(block_pid(6)), "23456789" + std::string(3992, 'x'));
}

TEST_F(StringsTest, StrtotextKeepsAtMost999Characters) {
    struct Case {
        size_t length;
        size_t kept;
    } cases[] = {{0, 0}, {5, 5}, {999, 999}, {1000, 999}, {1200, 999}};
    for (const Case& c : cases) {
        std::string text;
        for (size_t i = 0; i < c.length; ++i) text.push_back(char('a' + i % 26));
        string(1, text);
        TextBuffer buffer;
        // A nonzero filler shows both a missing terminator and any write past it.
        buffer.fill(0xCC);
        values.strings.strtotext(cell(1), buffer);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(buffer.data()), c.kept), text.substr(0, c.kept));
        EXPECT_EQ(buffer[c.kept], 0) << c.length;
        // When the terminator takes the buffer's last byte there is nothing after it to check.
        if (c.kept + 1 < buffer.size()) {
            EXPECT_EQ(buffer[c.kept + 1], 0xCC) << c.length;
        }
    }
}

}  // namespace
}  // namespace values::testing
