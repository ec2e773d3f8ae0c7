// Where the output procedures' texts go: character by character to the
// screen sink for standard output, one raw write per text to other handles.
#include <gtest/gtest.h>

#include "io/io_fixture.h"

namespace io {
namespace {

using testing::IoTest;
using OutputTest = IoTest;

TEST_F(OutputTest, IntegerWithWidthAndSpacesOnAFile) {
    const int16_t h = file_with("");
    output.write_integer(h, -32768, 8, 2);
    output.write_integer(h, 5, 25, 0);
    output.write_integer(h, 5, 26, 0);
    output.write_integer(h, 12345, 3, 1);
    EXPECT_EQ(dos.text("data"), "  -32768  " + std::string(24, ' ') + "5" + "5" + "12345 ");
    // One write for the number, one for each run of spaces, none for no spaces.
    EXPECT_EQ(dos.calls(test_support::FakeDos::Op::Write), 6);
}

TEST_F(OutputTest, RealAndBooleanTexts) {
    const int16_t h = file_with("");
    output.write_real(h, 3.14159265358979, 12, 0);
    output.write_boolean(h, 1, 1);
    output.write_boolean(h, 0, 1);
    output.write_boolean(h, 0x8000, 0);
    EXPECT_EQ(dos.text("data"), "    3.141593true  false true ");
}

TEST_F(OutputTest, SpaceCountsBeyondTheLiteral) {
    const int16_t h = file_with("");
    output.write_integer(h, 1, 0, 37);
    output.write_integer(h, 2, 0, 200);
    output.write_integer(h, 3, 0, -5);
    EXPECT_EQ(dos.text("data"), "1" + std::string(37, ' ') + "2" + std::string(37, ' ') + "3");
}

TEST_F(OutputTest, StringLineFeedsBecomeCarriageReturnLineFeed) {
    const int16_t h = file_with("");
    const uint8_t text[] = {'a', 0x0A, 'b'};
    output.write_string(h, text);
    output.write_string(h, {});
    EXPECT_EQ(dos.text("data"), "a\r\nb");
    EXPECT_EQ(dos.calls(test_support::FakeDos::Op::Write), 3);  // a, CR LF, b
}

TEST_F(OutputTest, StandardOutputGoesToTheSinkOneCharacterAtATime) {
    const uint8_t text[] = {'a', 0x0A, 0xE9};
    output.write_string(1, text);
    output.write_integer(1, -7, 3, 1);
    EXPECT_EQ(sink.characters, (std::vector<int8_t>{'a', 0x0D, 0x0A, -23, ' ', '-', '7', ' '}));
    EXPECT_TRUE(dos.standard_writes.empty());
}

TEST_F(OutputTest, PidIsWrittenRawEvenToStandardOutput) {
    uint8_t pid[16];
    for (int i = 0; i < 16; ++i) pid[i] = uint8_t(i == 3 ? 0x0A : 0xF0 + i);
    output.write_pid(1, pid);
    EXPECT_TRUE(sink.characters.empty());
    ASSERT_EQ(dos.standard_writes[1].size(), 1u);
    EXPECT_EQ(dos.standard_writes[1][0], std::string(reinterpret_cast<char*>(pid), 16));
}

TEST_F(OutputTest, RawWriteToStandardOutputFollowsTheStreamsText) {
    // Standard output is a file: the stream holds its text in a block until
    // a raw write to the same handle needs it out first.
    StreamSink stream_sink(streams.out);
    Output through_stream(stream_sink, raw);
    through_stream.writechars(1, "ab\n");
    EXPECT_TRUE(handles.writes[1].empty());
    uint8_t pid[16] = {1};
    through_stream.write_pid(1, pid);
    EXPECT_EQ(handles.all(1), "ab\r\n");
    ASSERT_EQ(dos.standard_writes[1].size(), 1u);
}

TEST_F(OutputTest, FailedWritesAreNotReported) {
    output.write_integer(99, 5, 0, 1);  // no such handle
    dos.put("ro", std::string("old"));
    const int16_t h = files.dosopen("ro", 0);  // open for reading only
    output.write_integer(h, 5, 0, 1);
    EXPECT_EQ(dos.text("ro"), "old");
    EXPECT_TRUE(texts.out_text().empty());
}

}  // namespace
}  // namespace io
