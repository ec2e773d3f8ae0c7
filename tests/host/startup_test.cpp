// Start-up end to end: the start-up line, the search for "tb.exe", the
// command tail, and the exit code of a child that never registers.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "support/brindle_run.h"

namespace host::testing {
using namespace test_support;
namespace {

// Where the compiler is found, and that it gets the host's arguments as its
// command tail: host_hello says it runs and shows its tail; host_exit, found
// in its place, would say nothing.
TEST(Startup, TheCompilerFoundRunsWithTheArgumentsAsItsTail) {
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, const char*>> installed;  // program, folder
        std::vector<std::string> args;
        std::vector<const char*> path;  // folders of PATH, "" for an empty entry
        const char* found;              // the folder whose tb.exe runs
        const char* tail;
    } cases[] = {
        {"the current folder", {{"host_hello", ""}}, {}, {}, "", ""},
        {"arguments unchanged", {{"host_hello", ""}}, {"prog.b", "-x", "Mixed"}, {}, "", " prog.b -x Mixed"},
        {"the current folder before PATH", {{"host_hello", ""}, {"host_exit", "bin"}}, {}, {"bin"}, "", ""},
        {"PATH in order", {{"host_exit", "third"}, {"host_hello", "second"}}, {}, {"first", "", "second", "third"},
         "second", ""},
    };
    for (const Case& c : cases) {
        Scratch s;
        std::filesystem::path found;
        for (const auto& [program, folder] : c.installed) {
            const auto at = s.install_compiler(program, folder);
            if (std::string(folder) == c.found) found = at;
        }
        std::string path;
        for (size_t i = 0; i < c.path.size(); ++i) {
            if (i > 0) path += ':';
            if (*c.path[i]) path += (s.dir() / c.path[i]).string();
        }
        const Outcome o = s.run(c.args, "", path);
        EXPECT_EQ(o.out, startup_line(found) + "tb running, tail [" + c.tail + "]\r\n") << c.what;
        EXPECT_EQ(o.err, "") << c.what;
        EXPECT_EQ(o.exit_code, 0) << c.what;
    }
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
