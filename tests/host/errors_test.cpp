// Run-time errors end to end: the reports of _abort, _saerror and the
// linker, the global return code as the exit code, and a store failure at
// start-up.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/brindle_run.h"

namespace host::testing {
using namespace test_support;
namespace {

// Each program ends with a run-time error: its report on standard error,
// what the program wrote before it, and the line as the exit code (1 when no
// program has registered).
TEST(Errors, ReportsNameTheLineAndBecomeTheExitCode) {
    struct Case {
        const char* program;
        const char* out;  // after the start-up line
        const char* message;
        int line;
        int exit_code;
    } cases[] = {
        {"host_abort", "0000 FFFF\r\n", "abort called", 7, 7},
        {"host_saerror", "", "bad thing happened", 12, 12},
        {"host_unknown", "linker error can not find _Writei\r\n", "called by linker", 300, 300 % 256},
        {"host_unknown_early", "linker error can not find _nosuch\r\n", "called by linker", 0, 1},
    };
    for (const Case& c : cases) {
        Scratch s;
        const auto tb = s.install_compiler(c.program);
        const Outcome o = s.run();
        EXPECT_EQ(o.out, startup_line(tb) + c.out) << c.program;
        EXPECT_EQ(o.err, error_report(c.message, c.line)) << c.program;
        EXPECT_EQ(o.exit_code, c.exit_code) << c.program;
    }
}

// The exit code is the line modulo 256, but never 0 or 255, which mean no
// program and a normal end: an error at such a line exits with 1, and its
// report still names the real line.
TEST(Errors, ExitCodeOfAnErrorNeverPassesForSuccess) {
    struct Case {
        int line;
        int exit_code;
    } cases[] = {{7, 7}, {0, 1}, {256, 1}, {255, 1}, {511, 1}, {300, 44}, {512 + 254, 254}};
    for (const Case& c : cases) {
        Scratch s;
        s.install_compiler("host_abort_at");
        const Outcome o = s.run({std::to_string(c.line)});
        EXPECT_EQ(o.err, error_report("abort called", c.line)) << c.line;
        EXPECT_EQ(o.exit_code, c.exit_code) << c.line;
    }
}

TEST(Errors, StoreFailureAtStartUpEndsTheHostBeforeTheChild) {
    Scratch s;
    std::filesystem::remove(s.dir() / "7layer.sys");
    const auto tb = s.install_compiler("host_hello");
    const Outcome o = s.run();
    EXPECT_EQ(o.out.rfind(startup_line(tb), 0), 0u) << o.out;
    EXPECT_EQ(o.out.find("tb running"), std::string::npos) << o.out;
    // No program has registered: line 0, and the host's exit code is 1.
    EXPECT_NE(o.err.find("\r\nline 0\r\n(null) 0\r\n"), std::string::npos) << o.err;
    EXPECT_EQ(o.exit_code, 1);
}

}  // namespace
}  // namespace host::testing
