// brindle's own output on a Linux host: text that reaches a standard output
// which is a file or a pipe ends its lines with LF alone, also where the
// program's text held CR LF; the files a program writes on drive C: keep
// exactly its bytes; BRINDLE_NEWLINE=dos keeps the DOS's bytes on output too.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "support/brindle_run.h"

namespace host::testing {
using namespace test_support;
namespace {

constexpr const char* kProgram =
    "write \"one\\ntwo\\r\\n\"\n"
    "var f = create(\"out.txt\")\n"
    "write to f: \"one\\n\"\n"
    "close(f)\n"
    "write \"end\\n\"\n";

TEST(LineEnds, OutputToAFileOrAPipeEndsItsLinesWithLineFeeds) {
    struct Case {
        const char* what;
        bool pipe;
        const char* newline;  // BRINDLE_NEWLINE ("" for unset)
        const char* shown;    // standard output after the start-up line
    } cases[] = {
        {"file", false, "", "\none\ntwo\nend\n"},
        {"pipe", true, "", "\none\ntwo\nend\n"},
        {"file, linux", false, "linux", "\none\ntwo\nend\n"},
        {"file, dos", false, "dos", "\r\none\r\r\ntwo\r\r\r\nend\r\r\n"},
        {"pipe, dos", true, "dos", "\r\none\r\r\ntwo\r\r\r\nend\r\r\n"},
    };
    for (const Case& c : cases) {
        Scratch s;
        std::ofstream(s.dir() / "lines.b") << kProgram;
        s.set("BRINDLE_NEWLINE", c.newline);
        if (c.pipe) s.output_to_pipe();
        const Outcome o = s.run({"lines.b"});
        EXPECT_EQ(o.exit_code, 255) << c.what << o.err;
        const size_t first = o.out.find("tb.exe");
        ASSERT_NE(first, std::string::npos) << c.what << o.out;
        EXPECT_EQ(o.out.substr(first + 6), c.shown) << c.what;
        std::ifstream in(s.dir() / "out.txt", std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "one\r\n") << c.what;
    }
}

// Output the host refuses (a full disk) is a failed run: said once on
// standard error at the end, with exit code 1 instead of a normal end's 255.
TEST(LineEnds, OutputTheHostRefusesFailsTheRun) {
    for (const char* newline : {"", "dos"}) {
        Scratch s;
        std::ofstream(s.dir() / "lines.b") << kProgram;
        s.set("BRINDLE_NEWLINE", newline);
        s.output_to("/dev/full");
        const Outcome o = s.run({"lines.b"});
        EXPECT_EQ(o.exit_code, 1) << newline;
        const std::string said = "brindle: standard output: No space left on device";
        const size_t at = o.err.find(said);
        EXPECT_NE(at, std::string::npos) << newline << o.err;
        EXPECT_EQ(o.err.find(said, at + 1), std::string::npos) << "said once: " << o.err;
    }
}

TEST(LineEnds, ASettingItDoesNotTakeIsRefused) {
    Scratch s;
    std::ofstream(s.dir() / "lines.b") << kProgram;
    s.set("BRINDLE_NEWLINE", "mac");
    const Outcome o = s.run({"lines.b"});
    EXPECT_EQ(o.exit_code, 1);
    EXPECT_NE(o.err.find("BRINDLE_NEWLINE must be linux or dos"), std::string::npos) << o.err;
}

}  // namespace
}  // namespace host::testing
