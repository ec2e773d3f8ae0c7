// Character input and the readers on files and on standard input: the
// give-back rules, the end-of-input flag, the number readers' character
// sets and the 999 and 1000 character limits.
#include <gtest/gtest.h>

#include "io/io_fixture.h"

namespace io {
namespace {

using testing::IoTest;
using InputTest = IoTest;

// Runs the input procedures of the IoTest fixture over fake DOS files and queued standard input,
// and checks both the value returned and what the next read meets. Files are probed with position,
// which seeks by 0 from the current place and so reports the offset without moving it. Handle 0
// has rules of its own: terminators and peeked characters are consumed, and a flag records the end
// of input. Most expectations depend on the reads before them, so their order within a test
// matters.
int32_t position(store::FilePrimitives& files, int16_t h) {
    return files.dosseek(h, 0, store::SeekFrom::Current);
}

TEST_F(InputTest, IntegersOnAFileGiveBackTheirTerminator) {
    const int16_t h = file_with("12 34\n");
    EXPECT_EQ(input.read_integer(h), 12);
    EXPECT_EQ(position(files, h), 2);  // at the space
    // The second read skips the space that the first one gave back.
    EXPECT_EQ(input.read_integer(h), 34);
    EXPECT_EQ(position(files, h), 5);  // at the line feed
    EXPECT_FALSE(input.eoi(h));
    EXPECT_EQ(input.read_byte(h), 10);
    EXPECT_TRUE(input.eoi(h));
}

TEST_F(InputTest, NumberAtTheEndOfAFileIsNotMetAgain) {
    const int16_t h = file_with("42");
    EXPECT_EQ(input.read_integer(h), 42);
    EXPECT_TRUE(input.eoi(h));
    EXPECT_EQ(input.read_integer(h), 0);  // nothing to convert
}

TEST_F(InputTest, NumberReadersSkipWhatIsOutsideTheirSet) {
    struct Case { const char* text; int16_t integer; double real; };
    // Letters outside a reader's set are skipped, but a misplaced character of the set joins the
    // token. So e7 is 7 as an integer, while the real reader keeps the e, finds no leading number
    // and returns 0. 5-3 is one token that converts only as far as 5, and 40000 wraps to 40000 -
    // 65536 = -25536.
    for (auto c : {Case{"abc-12x", -12, -12.0}, Case{"+5", 5, 5.0}, Case{"5-3", 5, 5.0},
                   Case{" 1.5e-3 ", 1, 0.0015}, Case{"x-y", 0, 0.0},
                   Case{"", 0, 0.0}, Case{"2.0000001", 2, 2.0000001},
                   Case{"e7", 7, 0.0}, Case{"40000", -25536, 40000.0}}) {
        // Each reader gets a file of its own, so the integer read does not move the place where
        // the real read starts.
        EXPECT_EQ(input.read_integer(file_with(c.text, "i")), c.integer) << c.text;
        EXPECT_EQ(input.read_real(file_with(c.text, "r")), c.real) << c.text;
    }
}

TEST_F(InputTest, HighByteStopsEveryNumberReadOnThatHandle) {
    // E9h is neither skipped nor consumed by the number reader, so each call meets it again and
    // returns 0 until read_byte takes it. The literal is split because the digits would otherwise
    // extend the hex escape.
    const int16_t h = file_with("\xE9" "12");
    EXPECT_EQ(input.read_integer(h), 0);
    EXPECT_EQ(input.read_integer(h), 0);
    EXPECT_EQ(input.read_byte(h), 0x69);  // E9h cut to seven bits
    EXPECT_EQ(input.read_integer(h), 12);
}

TEST_F(InputTest, TokenLimitGivesBackTheLastCharacter) {
    // The token is full at 999 characters, and its last one is given back like a terminator
    // although it was already converted. The digit 1 therefore counts in both numbers.
    const int16_t h = file_with(std::string(998, '0') + "12345 ");
    EXPECT_EQ(input.read_integer(h), 1);  // 999 characters: 998 zeros and the 1
    EXPECT_EQ(position(files, h), 998);   // the 1 is met again
    EXPECT_EQ(input.read_integer(h), 12345);
}

TEST_F(InputTest, StandardInputConsumesTheTerminator) {
    standard_input("7\nnext\n");
    EXPECT_EQ(input.read_integer(0), 7);
    // Had the line feed after the 7 been left in place, this line would be empty.
    EXPECT_EQ(input.read_line(0), "next");
}

TEST_F(InputTest, EndOfInputReadsAs127) {
    const int16_t h = file_with("");
    EXPECT_EQ(input.read_byte(h), 127);
    // No chunk is queued, so the handle delivers 0 bytes.
    EXPECT_EQ(input.read_byte(0), 127);
    EXPECT_TRUE(input.end_of_input());
}

TEST_F(InputTest, PeekGivesBackOnFilesOnly) {
    const int16_t h = file_with("pq");
    EXPECT_EQ(input.peek_byte(h), 'p');
    EXPECT_EQ(input.peek_byte(h), 'p');
    standard_input("pq");
    EXPECT_EQ(input.peek_byte(0), 'p');
    EXPECT_EQ(input.peek_byte(0), 'q');
}

TEST_F(InputTest, ByteFFhInAFileIsTheEndAndIsNotGivenBack) {
    const int16_t h = file_with("\xFF" "a");
    // Testing a file for its end reads a byte. FFh counts as the end and stays consumed, so the
    // second call sees the a and gives that back.
    EXPECT_TRUE(input.eoi(h));
    EXPECT_FALSE(input.eoi(h));
    EXPECT_EQ(input.read_byte(h), 'a');
}

TEST_F(InputTest, QuotedStrings) {
    int16_t h = file_with("x\"ab c\"y");
    EXPECT_EQ(input.read_quoted(h), "ab c");
    EXPECT_EQ(input.read_byte(h), 'y');
    EXPECT_EQ(input.read_quoted(file_with("\"ab")), "ab");
    EXPECT_EQ(input.read_quoted(file_with("no quote")), "");
    EXPECT_EQ(input.read_quoted(file_with("\"a\nb\"")), "a\nb");
    // The length 5 keeps the zero byte in the file's content; the string returned stops at it.
    EXPECT_EQ(input.read_quoted(file_with(std::string("\"a\0b\"", 5))), "a");
}

TEST_F(InputTest, QuotedStringLimitLosesThe999thCharacter) {
    std::string long_text;
    for (int i = 0; i < 1200; ++i) long_text += char('a' + i % 26);
    const int16_t h = file_with("\"" + long_text + "\"");
    // Offsets 0 to 997 are kept, the k at 998 is read but dropped, and the next read gets the l at
    // 999.
    EXPECT_EQ(input.read_quoted(h), long_text.substr(0, 998));
    EXPECT_EQ(input.read_byte(h), long_text[999]);
}

TEST_F(InputTest, LinesFromFiles) {
    struct Case { std::string text; std::string line; };
    // Only the line feed is removed from a file's line, so the carriage return stays; standard
    // input drops it too.
    for (const auto& c : {Case{"ab\r\n", "ab\r"}, Case{"ab", "ab"}, Case{"", ""},
                          Case{"\nx", ""}, Case{std::string("a\0b\n", 4), "a"}}) {
        EXPECT_EQ(input.read_line(file_with(c.text)), c.line);
    }
}

TEST_F(InputTest, LineLimitLosesThe1000thCharacter) {
    std::string long_text;
    for (int i = 0; i < 1100; ++i) long_text += char('A' + i % 26);
    const int16_t h = file_with(long_text + "\n");
    // Offsets 0 to 998 are kept, the L at 999 is lost, and reading goes on with the M at 1000.
    EXPECT_EQ(input.read_line(h), long_text.substr(0, 999));
    EXPECT_EQ(input.read_byte(h), long_text[1000]);
}

TEST_F(InputTest, LinesFromStandardInput) {
    standard_input("one\r\ntwo");
    EXPECT_EQ(input.read_line(0), "one");
    EXPECT_FALSE(input.eoi(0));
    EXPECT_EQ(input.read_line(0), "two");
    EXPECT_TRUE(input.eoi(0));
    EXPECT_EQ(input.read_line(0), "");
}

TEST_F(InputTest, CtrlZSetsTheFlagUntilTheNextProgram) {
    standard_input("ab\x1A" "cd\nef\n");
    EXPECT_EQ(input.read_line(0), "ab");
    EXPECT_TRUE(input.eoi(0));
    // While the flag is set, read_line returns an empty line and consumes nothing, which is why
    // the c is still there for read_byte.
    EXPECT_EQ(input.read_line(0), "");
    // The characters behind the Ctrl-Z can still be read one by one.
    EXPECT_EQ(input.read_byte(0), 'c');
    EXPECT_EQ(input.read_line(0), "");
    // Clears the flag but keeps the pending characters, so the next line starts at the d.
    input.resetinput();
    EXPECT_FALSE(input.eoi(0));
    EXPECT_EQ(input.read_line(0), "d");
    EXPECT_EQ(input.read_line(0), "ef");
}

TEST_F(InputTest, ByteFFhOnStandardInputSetsTheFlagAndReadsOn) {
    standard_input("a\xFF" "b\n");
    EXPECT_EQ(input.read_byte(0), 'a');
    // False although FFh comes next: on standard input this reports the flag and does not look
    // ahead.
    EXPECT_FALSE(input.eoi(0));
    EXPECT_EQ(input.read_byte(0), 127);  // FFh reads as the end of input
    EXPECT_TRUE(input.eoi(0));
    EXPECT_EQ(input.read_byte(0), 'b');
    EXPECT_EQ(input.read_line(0), "");
}

TEST_F(InputTest, CtrlZIsReadAsCharacter26) {
    standard_input("\x1A");
    EXPECT_EQ(input.readchar(0), 26);
    EXPECT_TRUE(input.end_of_input());
}

TEST_F(InputTest, ReadErrorsOfFiles) {
    const int16_t h = file_with("abc");
    dos.fail(test_support::FakeDos::Op::Read, 30);
    // A failed read prints its code and goes on as end of input, whereas the unopened handle 77
    // ends in the fatal routine, which throws here.
    EXPECT_EQ(input.read_byte(h), 127);  // counts as end of input
    EXPECT_EQ(texts.out_text(), "error code 30 ");
    EXPECT_THROW(input.read_byte(77), test_support::Ended);  // invalid file handle
}

}  // namespace
}  // namespace io
