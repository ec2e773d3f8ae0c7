// The output, file and input procedures entered through their stubs with
// parameter blocks laid out as a compiled caller pushes them, over a fresh
// object heap and fake files.
#include "io/procedures.h"

#include <gtest/gtest.h>

#include <cstring>

#include "values/values_fixture.h"

namespace io {
namespace {

using values::testing::Operands;

// Runs the procedures over the fixture's heap, streams and fake files, and checks what they leave
// in the parameter block. Operands are given in push order, so the last one lies lowest: at offset
// 2, or at 10 where a linkage area lies below. A result overwrites the operands and ends where
// they end, so its offset depends on their sizes. `call` yields "" when the procedure returned,
// otherwise the message that ended the program.
class ProceduresTest : public values::testing::ValuesTest {
protected:
    // `io` is a member and so already built when this body runs; its procedures must be in the
    // table before `call` can name them.
    ProceduresTest() { io.define_procedures(procedures); }

    int16_t open_file(const std::string& name, const std::string& bytes) {
        dos.put(name, bytes);
        // Mode 2 opens for reading and writing, so one helper serves both the readers' and the
        // writers' tests.
        return files.dosopen(name, 2);
    }
    int16_t word_at(uint16_t at) const {
        const auto b = block(at, 2);
        // Low byte first; the cast makes a stored FFFFh read as -1, the failure result checked
        // below.
        return int16_t(b[0] | (b[1] << 8));
    }
    // The string whose PID the block holds at `at`.
    std::string string_at(uint16_t at) { return text_of(block_pid(at)); }
    // A library procedure's operands: the ten-byte linkage area lies below.
    static Operands library(Operands o) { return o.word(0).word(0).word(0).word(0); }

    Procedures io{IoServices{*machine, heap, strings, values, files, streams.streams}};
};

TEST_F(ProceduresTest, WriteiReadsItsOperandsFromTheBlock) {
    const int16_t h = open_file("out", "");
    EXPECT_EQ(call("_writei", Operands().word(h).word(-32768).word(8).word(2)), "");
    EXPECT_EQ(call("_writer", Operands().word(h).real(3.14159265358979).word(12).word(0)), "");
    EXPECT_EQ(call("_writeb", Operands().word(h).word(1).word(10).word(1)), "");
    // Width 8 puts two blanks before -32768 and the last operand, 2, adds two behind it; width 12
    // puts four before 3.141593, hence six blanks in between. The width of 10 does not pad the
    // boolean.
    EXPECT_EQ(dos.text("out"), "  -32768      3.141593true  ");
}

TEST_F(ProceduresTest, WritesTranslatesLineFeedsAndHonoursNoWidth) {
    const int16_t h = open_file("out", "");
    const store::Pid s = string(0, "a\nb");
    const store::Pid empty = string(1, "");
    EXPECT_EQ(call("_writes", Operands().word(h).pid(s).word(20).word(5)), "");
    EXPECT_EQ(call("_writes", Operands().word(h).pid(empty).word(20).word(5)), "");
    EXPECT_EQ(dos.text("out"), "a\r\nb");
}

TEST_F(ProceduresTest, WritesToStandardOutputGoesThroughTheStream) {
    EXPECT_EQ(call("_writes", Operands().word(1).pid(string(0, "x\ny")).word(0).word(0)), "");
    // The sink hands CR and LF to the text stream, which puts its own CR
    // before the LF.
    EXPECT_EQ(out_text(), "x\r\r\ny");
}

TEST_F(ProceduresTest, WritepWritesTheRawPidAndMakesTheObjectARoot) {
    const int16_t h = open_file("out", "");
    const store::Pid s = string(0, "kept");
    // The flag is clear beforehand, so finding it set afterwards shows that `_writep` set it.
    EXPECT_EQ(entry_flags(s) & store::kFlagRoot, 0);
    EXPECT_EQ(call("_writep", Operands().word(h).pid(s).word(3).word(3)), "");
    EXPECT_NE(entry_flags(s) & store::kFlagRoot, 0);
    // Exactly the PID's 16 bytes: the two operands of 3 add no blanks.
    EXPECT_EQ(dos.text("out"), std::string(s.bytes.begin(), s.bytes.end()));
    // Nil names no object: its zeros are written all the same.
    EXPECT_EQ(call("_writep", Operands().word(h).pid(store::Pid{}).word(0).word(0)), "");
    EXPECT_EQ(dos.bytes("out").size(), 32u);
}

TEST_F(ProceduresTest, ReadpReadsBackWhatWritepWrote) {
    const store::Pid s = string(0, "back");
    const int16_t h = open_file("pids", std::string(s.bytes.begin(), s.bytes.end()) + "short");
    // A PID takes 16 bytes: the handle's word and the 14 reserved above offset 2 give the result
    // its room.
    EXPECT_EQ(call("_readp", Operands().word(h).raw(std::vector<uint8_t>(14))), "");
    EXPECT_EQ(block_pid(2), s);
    EXPECT_EQ(text_of(block_pid(2)), "back");
    // Five bytes are no PID: the result is nil.
    EXPECT_EQ(call("_readp", Operands().word(h).raw(std::vector<uint8_t>(14, 0xCC))), "");
    EXPECT_TRUE(block_pid(2).nil());
}

TEST_F(ProceduresTest, NumberReadersWriteTheirResultsOverTheHandle) {
    // The text before a number is skipped: abc before -12, and x with its blank before 1.5e-3.
    const int16_t h = open_file("in", "abc-12x 1.5e-3 41");
    EXPECT_EQ(call("_readi", Operands().word(h)), "");
    EXPECT_EQ(word_at(2), -12);
    EXPECT_EQ(call("_readr", Operands().word(h).raw(std::vector<uint8_t>(6))), "");
    double r;
    const auto bytes = block(2, 8);
    std::memcpy(&r, bytes.data(), 8);
    EXPECT_EQ(r, 0.0015);
    EXPECT_EQ(call("_read_byte", Operands().word(h)), "");
    // `_readr` stops at the blank behind 1.5e-3 without consuming it, so the next byte read is
    // that blank.
    EXPECT_EQ(word_at(2), ' ');
    EXPECT_EQ(call("_eoi", Operands().word(h)), "");
    EXPECT_EQ(word_at(2), 0);
    // `_eoi` returns its answer in AX as well as in the block.
    EXPECT_EQ(ax(), 0);
    EXPECT_EQ(call("_readi", Operands().word(h)), "");
    EXPECT_EQ(word_at(2), 41);
    EXPECT_EQ(call("_eoi", Operands().word(h)), "");
    EXPECT_EQ(word_at(2), 1);
    EXPECT_EQ(ax(), 1);
}

TEST_F(ProceduresTest, CharacterReadsShareTheCachedStrings) {
    const int16_t h = open_file("in", "AA\xC1");
    const std::vector<uint8_t> reserve(14);
    ASSERT_EQ(call("_read", Operands().word(h).raw(reserve)), "");
    const store::Pid first = block_pid(2);
    ASSERT_EQ(call("_peek", Operands().word(h).raw(reserve)), "");
    EXPECT_EQ(block_pid(2), first);
    // The peek consumed nothing, so this read takes the second A and the next one C1h. Had it
    // consumed a byte, the next read would already be at the end and give 7Fh.
    ASSERT_EQ(call("_read", Operands().word(h).raw(reserve)), "");
    ASSERT_EQ(call("_read", Operands().word(h).raw(reserve)), "");  // C1h: its low 7 bits
    EXPECT_EQ(block_pid(2), first);
    EXPECT_EQ(string_at(2), "A");
    ASSERT_EQ(call("_read", Operands().word(h).raw(reserve)), "");  // the end
    EXPECT_EQ(string_at(2), "\x7F");
}

TEST_F(ProceduresTest, StringReaders) {
    const int16_t h = open_file("in", "x\"ab c\"y\r\nnext line\n");
    const std::vector<uint8_t> reserve(14);
    ASSERT_EQ(call("_reads", Operands().word(h).raw(reserve)), "");
    EXPECT_EQ(string_at(2), "ab c");
    ASSERT_EQ(call("_read_a_line", Operands().word(h).raw(reserve)), "");
    // `_reads` stopped behind the closing quote. A line ends at LF, which is dropped, while the CR
    // before it stays in the string.
    EXPECT_EQ(string_at(2), "y\r");
    ASSERT_EQ(call("_read_a_line", Operands().word(h).raw(reserve)), "");
    EXPECT_EQ(string_at(2), "next line");
    ASSERT_EQ(call("_read_a_line", Operands().word(h).raw(reserve)), "");
    EXPECT_EQ(string_at(2), "");
}

TEST_F(ProceduresTest, OpenCreateSeekAndClose) {
    dos.put("data.txt", std::string("0123456789"));
    const store::Pid name = string(0, "DATA.TXT");
    ASSERT_EQ(call("_OPEN", library(Operands().pid(name).word(2))), "");
    // The mode lies at 10 and the name's PID at 12 to 27; the handle replaces the PID's last word.
    const int16_t h = word_at(26);
    // DOS gives handles 0 to 4 to the standard devices, so a file opened here gets 5 or more.
    EXPECT_GE(h, 5);
    ASSERT_EQ(call("_SEEK", library(Operands().word(h).word(-1).word(2))), "");
    // Origin 2 counts from the end: 10 bytes less 1 is position 9, where the read below finds the
    // character 9.
    EXPECT_EQ(word_at(14), 9);
    ASSERT_EQ(call("_read_byte", Operands().word(h)), "");
    EXPECT_EQ(word_at(2), '9');
    // 3 is no seek origin; the result is -1 and the program goes on.
    ASSERT_EQ(call("_SEEK", library(Operands().word(h).word(0).word(3))), "");
    EXPECT_EQ(word_at(14), -1);
    ASSERT_EQ(call("_CLOSE", library(Operands().word(h))), "");
    ASSERT_EQ(call("_SEEK", library(Operands().word(h).word(0).word(0))), "");
    EXPECT_EQ(word_at(14), -1);  // silently

    ASSERT_EQ(call("_CREATE", library(Operands().pid(string(1, "new.txt")))), "");
    // With no mode operand the PID lies at 10 to 25, so its last word is at 24.
    const int16_t c = word_at(24);
    EXPECT_TRUE(dos.exists("new.txt"));
    ASSERT_EQ(call("_writei", Operands().word(c).word(7).word(0).word(0)), "");
    EXPECT_EQ(dos.text("new.txt"), "7");
    EXPECT_TRUE(streams.out_text().empty());
}

TEST_F(ProceduresTest, OpenFailures) {
    ASSERT_EQ(call("_OPEN", library(Operands().pid(string(0, "missing")).word(0))), "");
    // A missing file is an ordinary result of -1 with nothing printed, whereas the bad mode below
    // ends the program.
    EXPECT_EQ(word_at(26), -1);
    EXPECT_TRUE(streams.out_text().empty());
    dos.put("there", std::string("x"));
    EXPECT_EQ(call("_OPEN", library(Operands().pid(string(1, "there")).word(3))), "Called from layer 2");
    EXPECT_NE(streams.out_text().find("attempt to open file there in mode 3\n"), std::string::npos);
    EXPECT_NE(streams.out_text().find("invalid file access"), std::string::npos);
}

TEST_F(ProceduresTest, CloseOfAnInvalidHandleEndsTheProgram) {
    // Unlike `_SEEK` on a closed handle, which returns -1, `_CLOSE` treats a bad handle as fatal.
    EXPECT_EQ(call("_CLOSE", library(Operands().word(42))), "Called from layer 2");
    EXPECT_NE(streams.out_text().find("invalid file handle"), std::string::npos);
}

TEST_F(ProceduresTest, CodeAndDecode) {
    const std::vector<uint8_t> reserve(14);
    ASSERT_EQ(call("_CODE", library(Operands().word(65).raw(reserve))), "");
    const store::Pid a = block_pid(10);
    ASSERT_EQ(call("_CODE", library(Operands().word(193).raw(reserve))), "");
    // 193 is C1h, whose low 7 bits are 41h, or 65: the same cached string as before.
    EXPECT_EQ(block_pid(10), a);
    EXPECT_EQ(string_at(10), "A");
    struct Case { std::string text; int16_t code; };
    // The first byte counts and is taken as signed: E9h is 233, and 233 - 256 = -23. A zero byte
    // gives 0, which keeps it distinct from the empty string's -1.
    for (const auto& c : {Case{"\xE9x", -23}, Case{"A", 65}, Case{std::string(1, '\0'), 0},
                          Case{"", -1}}) {
        ASSERT_EQ(call("_DECODE", library(Operands().pid(string(2, c.text)))), "");
        EXPECT_EQ(word_at(24), c.code) << c.text;
    }
}

TEST_F(ProceduresTest, ArgcAndArgv) {
    // The host's words and the array of far pointers to them.
    const uint16_t seg = 0x0500;  // clear of the fixture's cells, stubs and table
    const char* words[] = {"C:\\BRINDLE.EXE", "prog", "-x"};
    uint16_t text = 0x40;
    // The pointers fill offsets 0 to 11 and the texts start at 40h. The first word has 14
    // characters and its zero at 4Eh, so the second starts at 4Fh.
    for (int i = 0; i < 3; ++i) {
        mem().write_far(seg, uint16_t(i * 4), {text, seg});
        for (const char* p = words[i];; ++p, ++text) {
            mem().write8(seg, text, uint8_t(*p));
            if (!*p) break;
        }
        // The inner loop leaves `text` on the terminating zero; this steps past it.
        ++text;
    }
    io.set_arguments({3, {0, seg}});
    ASSERT_EQ(call("_ARGC", library(Operands().word(0))), "");
    EXPECT_EQ(word_at(10), 3);
    const std::vector<uint8_t> reserve(14);
    struct Case { int16_t n; const char* word; };
    // `_ARGV` counts from 1, and numbers outside 1 to 3 give an empty string instead of an error.
    for (auto c : {Case{1, "C:\\BRINDLE.EXE"}, Case{2, "prog"}, Case{3, "-x"}, Case{0, ""},
                   Case{4, ""}, Case{-1, ""}}) {
        ASSERT_EQ(call("_ARGV", library(Operands().word(c.n).raw(reserve))), "");
        EXPECT_EQ(string_at(10), c.word) << c.n;
    }
}

}  // namespace
}  // namespace io
