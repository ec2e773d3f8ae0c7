// C programs compiled by a real 8086 C compiler with its own DOS library
// (tests/platform/dos/c), run under brindle-pc, each in a scratch folder,
// against the expected standard output beside its source (NAME.out; the
// input, if any, is NAME.in).
#include <gtest/gtest.h>

#include "dos_fixture_paths.h"
#include "pc_run.h"

namespace platform::dos::testing {
namespace {

struct CCase {
    const char* name;
    bool input_through_pipe;
    int exit_code;
    const char* error_output;  // standard error, exactly
};

void PrintTo(const CCase& c, std::ostream* os) { *os << c.name << (c.input_through_pipe ? " through a pipe" : ""); }

fs::path c_source(const std::string& file) { return fs::path(BRINDLE_SOURCE) / "tests/platform/dos/c" / file; }

class CProgramsTest : public ::testing::TestWithParam<CCase> {};

TEST_P(CProgramsTest, RunsAsExpected) {
    const CCase& c = GetParam();
    const fs::path dir = scratch_folder("pc-scratch");
    const fs::path input = c_source(std::string(c.name) + ".in");
    PcRun r{{test_program(std::string("c/") + c.name + ".com")},
            {"PATH=/usr/bin:/bin"},
            fs::exists(input) ? read_file(input) : ""};
    r.input_through_pipe = c.input_through_pipe;
    PcOutcome o = run_pc(dir, r);
    EXPECT_EQ(o.out, read_file(c_source(std::string(c.name) + ".out")));
    EXPECT_EQ(o.err, c.error_output);
    EXPECT_EQ(o.exit_code, c.exit_code);
}

INSTANTIATE_TEST_SUITE_P(
    C, CProgramsTest,
    ::testing::Values(CCase{"files", false, 0, ""},     // stdio, handles and errno
                      CCase{"dirlist", false, 0, ""},   // find first and next
                      CCase{"stdin", false, 0, ""},     // standard input in binary, from a file
                      CCase{"stdin", true, 0, ""},      // and from a pipe
                      CCase{"divide", false, 255, "\r\nDivide overflow\r\n"}),
    [](const ::testing::TestParamInfo<CCase>& i) {
        return std::string(i.param.name) + (i.param.input_through_pipe ? "_pipe" : "");
    });

}  // namespace
}  // namespace platform::dos::testing
