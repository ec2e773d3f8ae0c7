// Orderly ends: SIGINT, SIGTERM and SIGHUP end a running program through
// the run-time error "interrupted", so its termination runs and the store is
// closed; brindle exits as a process ended by the signal would, and the next
// run finds what the interrupted one stored.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "support/brindle_run.h"
#include "support/tmux_pane.h"

namespace host::testing {
using namespace test_support;
namespace {

// The interrupted program has stored its root's PID ("spin.pid" holds its
// 16 bytes) and spins.
bool spinning(const Scratch& s) {
    std::error_code e;
    return std::filesystem::file_size(s.dir() / "spin.pid", e) == 16;
}

// The store the interrupted run left opens, and holds its root.
void expect_store_kept(const Scratch& s, const std::string& what) {
    const Outcome again = s.run({"r"});
    EXPECT_EQ(again.err, "") << what;
    EXPECT_NE(again.out.find("kept across the interrupt"), std::string::npos) << what << again.out;
    EXPECT_EQ(again.exit_code, 255) << what;
}

TEST(Signals, EachStopSignalEndsTheRunInOrder) {
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
        Scratch s;
        s.install_compiler("host_spin");
        const Outcome o = s.run_and_signal({"s"}, [&] { return spinning(s); }, sig);
        EXPECT_EQ(o.exit_code, 128 + sig) << sig;
        EXPECT_EQ(o.err.rfind("\r\nBrindle Run time library error:\r\n\t interrupted\r\nline 42\r\n", 0), 0u)
            << sig << ": " << o.err;
        expect_store_kept(s, "signal " + std::to_string(sig));
    }
}

// A second signal while the first one's termination runs ends at once;
// one that comes after it found nothing left to do changes nothing.
TEST(Signals, ASecondSignalStillEnds) {
    Scratch s;
    s.install_compiler("host_spin");
    const Outcome o = s.run_and_signal({"s"}, [&] { return spinning(s); }, SIGINT, 1);
    EXPECT_EQ(o.exit_code, 128 + SIGINT);
}

// On a terminal: Ctrl-C typed ends the run in order; any other signal that
// ends the process (SIGUSR1 here) leaves it too, and in both cases the
// terminal's modes are as they were before brindle ran.
TEST(Signals, OnATerminalTheModesComeBack) {
    if (!tmux_found()) GTEST_SKIP() << "tmux is not installed";
    struct Case {
        const char* what;
        int sig;  // sent by the test, or 0: Ctrl-C typed in the pane
        int exit_code;
    } cases[] = {
        {"Ctrl-C", 0, 130},
        {"SIGUSR1", SIGUSR1, 128 + SIGUSR1},
    };
    for (const Case& c : cases) {
        Scratch s;
        s.install_compiler("host_spin");
        // The script's shell ignores Ctrl-C itself, so it outlives brindle
        // and reports; brindle installs its own handler.
        std::ofstream(s.dir() / "run.sh")
            << "trap '' INT\nstty -a > before.txt\n"
            << "sh -c 'echo $$ > brindle.pid; exec " << BRINDLE_BIN << "/brindle s'\n"
            << "echo $? > code.txt\nstty -a > after.txt\necho EXITED\n";
        Pane pane("cd '" + s.dir().string() + "' && sh run.sh; sleep 60");
        ASSERT_TRUE(pane.wait_for("spinning")) << c.what << pane.capture();
        auto slurp = [&](const char* name) {
            std::ifstream in(s.dir() / name);
            return std::string(std::istreambuf_iterator<char>(in), {});
        };
        if (c.sig)
            kill(std::stoi(slurp("brindle.pid")), c.sig);
        else
            pane.keys("C-c");
        ASSERT_TRUE(pane.wait_for("EXITED")) << c.what << pane.capture();
        EXPECT_EQ(slurp("code.txt"), std::to_string(c.exit_code) + "\n") << c.what;
        EXPECT_EQ(slurp("after.txt"), slurp("before.txt")) << c.what;
        if (!c.sig) expect_store_kept(s, c.what);
    }
}

}  // namespace
}  // namespace host::testing
