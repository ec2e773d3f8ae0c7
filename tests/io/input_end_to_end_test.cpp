// The file and input procedures run by brindle, on files in the scratch
// folder and on standard input.
#include <gtest/gtest.h>

#include "io/io_run.h"

namespace io::testing {
namespace {

TEST(InputEndToEnd, FilesStandardInputAndConversions) {
    IoScratch s;
    const auto tb = s.install_compiler("io_read");
    s.put("in1.txt", "12 34\n");
    s.put("in2.txt", "42");
    s.put("in3.txt", "1.5e-3 16777217 abc-12x pq");
    s.put("in4.txt", "ab\r\nx\"ab c\"y");
    const Outcome o = s.run({"first"}, "7\nnext\nab\x1A" "cd\nef\n");
    ASSERT_EQ(o.err, "");
    const std::string expected =
        // in1: 12 at the space, 34 at the line feed, not yet at the end
        "12 2 34 5 0 10 1 \n"
        // in2: the 2 is not met again; nothing to convert reads as 0
        "42 1 0 \n"
        // in3: reals read as doubles (16777217 has no single-precision
        // value); letters skipped before -12, whose
        // terminator is given back; a peek gives its character back too
        "0.001500 16777217.000000 -12 [x][x]\n"
        // in4: the carriage return stays in the line; y after the quotes;
        // the last byte's position
        "[ab\r][ab c]121 11 \n"
        // a missing file, _CODE of 65 and 193 (the same string), _DECODE,
        // _ARGC and _ARGV
        "-1 [A][A]1 -23 -1 2 [first][]\n"
        // standard input: the terminator after 7 is consumed; Ctrl-Z ends
        // the line and sets the flag until the next program, whose peeks
        // consume their characters
        "7 [next][ab]1 []99 1 0 [d][e][f]\n";
    // Line feeds written by _writes reach the stream as CR LF, which adds
    // its own CR.
    std::string translated;
    for (char c : expected) {
        if (c == '\n') translated += "\r\r";
        translated += c;
    }
    EXPECT_EQ(o.out, startup_line(tb) + translated);
    EXPECT_EQ(o.exit_code, 255);
}

TEST(InputEndToEnd, OpenWithAccessMode3EndsTheProgram) {
    IoScratch s;
    const auto tb = s.install_compiler("io_open_error");
    s.put("there.txt", "x");
    const Outcome o = s.run();
    EXPECT_EQ(o.out, startup_line(tb) + "attempt to open file there.txt in mode 3\r\n"
                     " Chunk Management System reports error\r\n\tinvalid file access\r\n");
    // The report names the error context last recorded: the file name's
    // _llstring.
    EXPECT_EQ(o.err, "\r\nBrindle Run time library error:\r\n\t Called from layer 2\r\nline 21\r\n"
                     "LLSTRING fcfa\r\n");
    EXPECT_EQ(o.exit_code, 21);
}

TEST(InputEndToEnd, HostArgumentsAndCreateInAMissingFolder) {
    IoScratch s;
    const auto tb = s.install_compiler("io_args");
    const Outcome o = s.run();
    // Started without arguments: the count is 1, word 1 the host's path.
    EXPECT_EQ(o.out, startup_line(tb) + "1 [" + std::string(BRINDLE_BIN) + "/brindle]" +
                         "nofolder\\new.txt\r\n"
                         " Chunk Management System reports error\r\n\tpath not found\r\n");
    EXPECT_EQ(o.exit_code, 9);
}

}  // namespace
}  // namespace io::testing
