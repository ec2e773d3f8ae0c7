// Start-up end to end: the start-up line, the search for "tb.exe", the
// command tail, and the exit code of a child that never registers.
#include <gtest/gtest.h>

#include <filesystem>

#include "host/brindle_run.h"

namespace host::testing {
namespace {

TEST(Startup, LineComesBeforeTheChildsOutputAndExitIs0) {
    Scratch s;
    const auto tb = s.install_compiler("host_hello");
    const Outcome o = s.run();
    EXPECT_EQ(o.out, startup_line(tb) + "tb running, tail []\r\n");
    EXPECT_EQ(o.err, "");
    EXPECT_EQ(o.exit_code, 0);
}

TEST(Startup, ArgumentsBecomeTheCommandTailUnchanged) {
    Scratch s;
    const auto tb = s.install_compiler("host_hello");
    const Outcome o = s.run({"prog.b", "-x", "Mixed"});
    EXPECT_EQ(o.out, startup_line(tb) + "tb running, tail [ prog.b -x Mixed]\r\n");
}

TEST(Startup, CurrentFolderWinsOverPath) {
    Scratch s;
    const auto here = s.install_compiler("host_hello");
    s.install_compiler("host_exit", "bin");
    const Outcome o = s.run({}, "", (s.dir() / "bin").string());
    EXPECT_EQ(o.out, startup_line(here) + "tb running, tail []\r\n");
}

TEST(Startup, PathFoldersAreSearchedInOrder) {
    Scratch s;
    s.install_compiler("host_exit", "third");
    const auto second = s.install_compiler("host_hello", "second");
    const std::string path =
        (s.dir() / "first").string() + "::" + (s.dir() / "second").string() + ":" +
        (s.dir() / "third").string();
    const Outcome o = s.run({}, "", path);
    EXPECT_EQ(o.out, startup_line(second) + "tb running, tail []\r\n");
    EXPECT_EQ(o.exit_code, 0);
}

TEST(Startup, MissingCompilerExits1) {
    // A copy of brindle in a folder without tb.exe beside it.
    Scratch s;
    std::filesystem::create_directories(s.dir() / "alone");
    std::filesystem::copy_file(std::filesystem::path(BRINDLE_BIN) / "brindle", s.dir() / "alone" / "brindle");
    const Outcome o = s.run_binary(s.dir() / "alone" / "brindle", {}, "", (s.dir() / "nowhere").string());
    EXPECT_EQ(o.out, "brindle run time system loaded" "tb.exe not found\r\n");
    EXPECT_EQ(o.err, "");
    EXPECT_EQ(o.exit_code, 1);
}

TEST(Startup, ReturncodeIs0BeforeAnyProgramRegisters) {
    Scratch s;
    const auto tb = s.install_compiler("host_returncode");
    const Outcome o = s.run();
    EXPECT_EQ(o.out, startup_line(tb) + "\r\nHello from 8086 code. Returncode says 0.\r\n");
    EXPECT_EQ(o.exit_code, 0);
}

TEST(Startup, PathWinsOverTheCompilerBesideBrindle) {
    Scratch s;
    const auto on_path = s.install_compiler("host_hello", "bin");
    const Outcome o = s.run({}, "", (s.dir() / "bin").string());
    EXPECT_EQ(o.out, startup_line(on_path) + "tb running, tail []\r\n");
}

TEST(Startup, CompilerBesideBrindleComesLast) {
    Scratch s;
    const Outcome o = s.run({"--help"}, "", (s.dir() / "nowhere").string());
    EXPECT_EQ(o.out.rfind(startup_line(std::filesystem::path(BRINDLE_BIN) / "tb.exe"), 0), 0u) << o.out;
    EXPECT_EQ(o.exit_code, 0);
}

}  // namespace
}  // namespace host::testing
