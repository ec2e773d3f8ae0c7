// The standard streams over a recording fake of the DOS handles: line-feed
// translation, buffering by handle kind, and scanf-style input.
#include "base/streams.h"

#include <gtest/gtest.h>

#include <string>

#include "support/recording_streams.h"

namespace base {
namespace {

using test_support::FakeHandles;

// Handle 2 is marked as a device here, yet the stream is told to be unbuffered outright, so its
// kind does not decide. The tab passes through as it is; only line feeds gain a carriage return,
// including the one between the inserted strings.
TEST(OutputStream, LineFeedGoesOutAfterCarriageReturn) {
    FakeHandles h;
    h.devices[2] = true;
    OutputStream err(h, 2, OutputStream::Buffering::Unbuffered);
    err.printf("\n%s\n\t %s\nline %d\n", "Brindle", "abort called", 7);
    EXPECT_EQ(h.all(2), "\r\nBrindle\r\n\t abort called\r\nline 7\r\n");
    ASSERT_EQ(h.writes[2].size(), 1u);  // one write per call
}

TEST(OutputStream, DeviceOutputIsUnbuffered) {
    FakeHandles h;
    h.devices[1] = true;
    OutputStream out(h, 1, OutputStream::Buffering::ByHandle);
    // The text has no line feed and is far shorter than a block, so only the device kind of the
    // handle can have sent it out at once.
    out.write("brindle run time system loaded");
    EXPECT_EQ(h.all(1), "brindle run time system loaded");
    EXPECT_EQ(out.pending(), 0u);
}

TEST(OutputStream, FileOutputGoesInBlocksOf512) {
    FakeHandles h;  // handle 1 is a file
    OutputStream out(h, 1, OutputStream::Buffering::ByHandle);
    out.write(std::string(300, 'a'));
    EXPECT_TRUE(h.writes[1].empty());
    // A line feed counts as two bytes in the buffer: 300 + 200 + 2 + 20 = 522, so one full block
    // of 512 leaves and 10 bytes stay pending.
    out.write(std::string(200, 'b') + "\n" + std::string(20, 'c'));
    ASSERT_EQ(h.writes[1].size(), 1u);
    EXPECT_EQ(h.writes[1][0].size(), 512u);
    EXPECT_EQ(out.pending(), 300u + 200 + 2 + 20 - 512);
    out.flush();
    EXPECT_EQ(h.all(1), std::string(300, 'a') + std::string(200, 'b') + "\r\n" + std::string(20, 'c'));
    out.flush();  // nothing left: no empty write
    EXPECT_EQ(h.writes[1].size(), 2u);
}

TEST(OutputStream, LongFormattedTextIsWhole) {
    FakeHandles h;
    h.devices[1] = true;
    OutputStream out(h, 1, OutputStream::Buffering::ByHandle);
    // The formatted line is longer than a 512-byte block, so neither formatting nor buffering may
    // cut it.
    std::string name(1000, 'x');
    out.printf("linker error can not find %s\n", name.c_str());
    EXPECT_EQ(h.all(1), "linker error can not find " + name + "\r\n");
}

TEST(InputStream, WordsIntegersAndEnd) {
    FakeHandles h;
    h.chunks = {"  run\r\n", "b 10\t -20\r\nxyz"};
    InputStream in(h, 0);
    EXPECT_EQ(in.read_word(80), "run");
    EXPECT_EQ(in.read_word(80), "b");
    EXPECT_EQ(in.read_int(), 10);
    EXPECT_EQ(in.read_int(), -20);
    // Reading -20 stops before the carriage return, which get() then skips to deliver the line
    // feed.
    EXPECT_EQ(in.get(), '\n');  // the carriage return is dropped
    EXPECT_EQ(in.read_word(80), "xyz");
    EXPECT_EQ(in.read_word(80), std::nullopt);
    EXPECT_EQ(in.get(), -1);
}

TEST(InputStream, FailedIntegerLeavesTheCharacter) {
    FakeHandles h;
    h.chunks = {"5,7 x\n"};
    InputStream in(h, 0);
    EXPECT_EQ(in.read_int(), 5);
    // The comma is no digit, so the read fails without consuming it; get() takes it, and the 7
    // behind it can be read.
    EXPECT_EQ(in.read_int(), std::nullopt);
    EXPECT_EQ(in.get(), ',');
    EXPECT_EQ(in.read_int(), 7);
}

TEST(InputStream, LongWordIsCutToTheBuffer) {
    FakeHandles h;
    h.chunks = {std::string(200, 'q') + " n"};
    InputStream in(h, 0);
    // A limit of 80 delivers 79 characters, as scanf's buffer needs a place for the closing zero.
    // The other 121 are consumed too, or the next word would be more q's.
    EXPECT_EQ(in.read_word(80), std::string(79, 'q'));
    EXPECT_EQ(in.read_word(80), "n");
}

TEST(InputStream, CtrlZEndsInput) {
    FakeHandles h;
    h.chunks = {"r\x1Amore"};
    InputStream in(h, 0);
    EXPECT_EQ(in.read_word(80), "r");
    EXPECT_EQ(in.read_word(80), std::nullopt);
}

}  // namespace
}  // namespace base
