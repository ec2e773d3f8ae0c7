// The output procedures run by brindle: standard output through the screen
// sink and the text stream (redirected to a file here, so every line feed
// the stream gets goes out after a carriage return), other handles by raw
// writes, and a PID written raw to both.
#include <gtest/gtest.h>

#include "io/io_run.h"

namespace io::testing {
namespace {

TEST(OutputEndToEnd, WidthsRealsBooleansSpacesStringsAndPids) {
    IoScratch s;
    const auto tb = s.install_compiler("io_write");
    const Outcome o = s.run();
    ASSERT_EQ(o.err, "");
    const std::string head = startup_line(tb);
    ASSERT_EQ(o.out.substr(0, head.size()), head);
    const std::string out = o.out.substr(head.size());
    const std::string expected_text =
        "  -32768  |" + std::string(24, ' ') + "5|555|12345|    3.141593|"
        "1.000000-0.250000 100000000000000000000.000000|true  false true |" +
        "1" + std::string(37, ' ') + "2" + std::string(37, ' ') + "3|" +
        "a\r\r\nb|";  // the string's CR LF, then the stream's CR before the LF
    ASSERT_EQ(out.substr(0, expected_text.size()), expected_text);
    // 16 raw PID bytes, then the last bar.
    ASSERT_EQ(out.size(), expected_text.size() + 16 + 1);
    const std::string pid = out.substr(expected_text.size(), 16);
    EXPECT_EQ(out.back(), '|');

    EXPECT_EQ(s.get("out.txt"), "  -7 a\r\nbfalse  0.500000  " + pid);
    EXPECT_EQ(o.exit_code, 255);  // a program ran and terminated normally
}

}  // namespace
}  // namespace io::testing
