// Run-time errors end to end: _abort and _saerror reports, the global
// return code as the exit code, and Returncode around registration.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/brindle_run.h"

namespace host::testing {
using namespace test_support;
namespace {

TEST(Errors, AbortAtLine7) {
    Scratch s;
    const auto tb = s.install_compiler("host_abort");
    const Outcome o = s.run();
    EXPECT_EQ(o.out, startup_line(tb) + "0000 FFFF\r\n");
    EXPECT_EQ(o.err, error_report("abort called", 7));
    EXPECT_EQ(o.exit_code, 7);
}

TEST(Errors, SaerrorAtLine12) {
    Scratch s;
    const auto tb = s.install_compiler("host_saerror");
    const Outcome o = s.run();
    EXPECT_EQ(o.out, startup_line(tb));
    EXPECT_EQ(o.err, error_report("bad thing happened", 12));
    EXPECT_EQ(o.exit_code, 12);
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
