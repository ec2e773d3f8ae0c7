// The debugger end to end, driven through standard input.
#include <gtest/gtest.h>

#include <regex>

#include "support/brindle_run.h"

namespace host::testing {
using namespace test_support;
namespace {

std::string traces(int from, int to) {
    std::string s;
    for (int l = from; l <= to; ++l) s += "Trace @" + std::to_string(l) + "\r\n";
    return s;
}
// The program writes "done" itself through DOS while the debugger's text
// waits in the 512-byte block of redirected standard output, so "done"
// lands wherever a block ended: take it out and check it once.
std::string without_done(std::string out) {
    const size_t at = out.find("done\r\n");
    EXPECT_NE(at, std::string::npos) << out;
    if (at != std::string::npos) out.erase(at, 6);
    EXPECT_EQ(out.find("done"), std::string::npos) << out;
    return out;
}

std::string prompt(int line) { return "Debugger at line @" + std::to_string(line) + ">"; }

const std::string kHelp =
    "Trace options:\r\nr\tRUN\r\nb <lo>,<hi>\tbreak point on any line between lo and hi\r\n"
    "s\tstackdump\r\nn\texecute next line\r\nq\tquit\r\n";

TEST(Trace, StepHelpBreakRangeAndRun) {
    Scratch s;
    const auto tb = s.install_compiler("host_trace");
    const Outcome o = s.run({}, "n\nxyz\nh ? next\nb 10 20\nrun\n");
    const std::string want = startup_line(tb) +
        traces(1, 1) + prompt(1) +                                     // n
        traces(2, 2) + prompt(2) + prompt(2) + kHelp + prompt(2) +     // xyz, h
        kHelp + prompt(2) +                                            // ?
        traces(3, 3) + prompt(3) +                                     // next, then b 10 20
        traces(4, 10) + prompt(10) +                                   // run
        traces(11, 25);
    EXPECT_EQ(without_done(o.out), want);
    EXPECT_EQ(o.err, "");
    EXPECT_EQ(o.exit_code, 255);  // a registered program that ended normally
}

TEST(Trace, StackDumpShowsTheCallersWords) {
    Scratch s;
    const auto tb = s.install_compiler("host_trace");
    const Outcome o = s.run({}, "s\nr\n");
    const std::string head = startup_line(tb) + traces(1, 1) + prompt(1);
    const std::string out = without_done(o.out);
    ASSERT_EQ(out.rfind(head, 0), 0u) << out;
    // Ten rows of eight words, offsets 16 apart; the first two words are the
    // leading word and BEEFh that the program pushed.
    const std::regex row("([0-9a-f]+)  :((?:[0-9a-f]+\t){8})\r\n");
    std::string rest = out.substr(head.size());
    std::smatch m;
    unsigned first = 0;
    for (unsigned r = 0; r < 10; ++r) {
        ASSERT_TRUE(std::regex_search(rest, m, row, std::regex_constants::match_continuous))
            << "row " << r << " in " << rest;
        const unsigned off = unsigned(std::stoul(m[1], nullptr, 16));
        if (r == 0) {
            first = off;
            EXPECT_EQ(m[2].str().rfind("0\tbeef\t", 0), 0u) << m[2];
        } else {
            EXPECT_EQ(off, (first + 16 * r) & 0xFFFF);
        }
        rest = m.suffix();
    }
    EXPECT_EQ(rest, prompt(1) + traces(2, 25));
}

TEST(Trace, QuitEndsWithTheGlobalReturnCode) {
    Scratch s;
    const auto tb = s.install_compiler("host_trace");
    const Outcome o = s.run({}, "n\nq\n");
    EXPECT_EQ(o.out, startup_line(tb) + traces(1, 1) + prompt(1) + traces(2, 2) + prompt(2));
    EXPECT_EQ(o.err, "");
    EXPECT_EQ(o.exit_code, 255);
}

TEST(Trace, EndOfInputRunsToTheEnd) {
    Scratch s;
    const auto tb = s.install_compiler("host_trace");
    const Outcome o = s.run({}, "");
    EXPECT_EQ(without_done(o.out), startup_line(tb) + traces(1, 1) + prompt(1) + traces(2, 25));
    EXPECT_EQ(o.exit_code, 255);
}

TEST(Trace, BreakRangeWrittenAsInTheHelpText) {
    Scratch s;
    const auto tb = s.install_compiler("host_trace");
    const Outcome o = s.run({}, "b 5,6\nn\nr\n");
    EXPECT_EQ(without_done(o.out), startup_line(tb) + traces(1, 1) + prompt(1) + traces(2, 5) + prompt(5) +
                         traces(6, 6) + prompt(6) + traces(7, 25));
}

}  // namespace
}  // namespace host::testing
