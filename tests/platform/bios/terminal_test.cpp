// The terminal front end as a person sees it: brindle-pc runs in a tmux
// pane (a private tmux server per test), and the pane is captured. Graphics
// screens in the terminal: tests/platform/video/terminal_test.cpp.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "support/tmux_pane.h"

namespace {

using test_support::Pane;
using test_support::tmux_found;

std::string brindle_pc(const std::string& program) {
    return std::string("env -u BRINDLE_TERMINAL -u BRINDLE_SCREENSHOT ") + BRINDLE_BIN + "/brindle-pc " +
           BRINDLE_PROGRAMS + "/" + program + ".com; echo EXITED-\\$?; sleep 60";
}

std::string line(const std::string& screen, int n) { return test_support::screen_line(screen, n); }

class Terminal : public ::testing::Test {
protected:
    void SetUp() override {
        if (!tmux_found()) GTEST_SKIP() << "tmux is not installed";
    }
};

TEST_F(Terminal, FullScreenProgramIsShownWithColoursAndCursor) {
    Pane pane(brindle_pc("bios_screen"));
    ASSERT_TRUE(pane.wait_for("status: ready")) << pane.capture();
    const std::string screen = pane.capture();
    EXPECT_EQ(line(screen, 2), "     ╔═ Brindle screen ═╗");
    EXPECT_EQ(line(screen, 22), "status: ready");
    EXPECT_EQ(line(screen, 0), "");
    EXPECT_EQ(pane.query("#{alternate_on}"), "1\n");
    EXPECT_EQ(pane.query("#{cursor_x},#{cursor_y}"), "0,10\n");
    const std::string coloured = pane.capture(true);
    EXPECT_NE(coloured.find("\x1b[93m\xe2\x95\x94"), std::string::npos) << coloured;  // yellow frame
    EXPECT_NE(coloured.find("44m"), std::string::npos);                               // blue background
    EXPECT_NE(line(coloured, 22).find("41m"), std::string::npos) << line(coloured, 22);  // red status line
    // A key ends the program; the terminal is its normal self again.
    pane.keys("x");
    ASSERT_TRUE(pane.wait_for("EXITED-0")) << pane.capture();
    EXPECT_EQ(pane.query("#{alternate_on}"), "0\n");
    EXPECT_EQ(pane.capture().find("status: ready"), std::string::npos);
}

TEST_F(Terminal, WritesIntoTextMemoryAreShownWhileTheProgramRuns) {
    Pane pane(brindle_pc("bios_direct"));
    // The program calls nothing while it waits; the screen still comes up.
    ASSERT_TRUE(pane.wait_for("direct")) << pane.capture();
    EXPECT_EQ(pane.capture().find("EXITED"), std::string::npos);
    EXPECT_EQ(line(pane.capture(), 5), "          direct");
    EXPECT_EQ(pane.query("#{alternate_on}"), "1\n");
    ASSERT_TRUE(pane.wait_for("EXITED-0")) << pane.capture();
    EXPECT_EQ(pane.query("#{alternate_on}"), "0\n");
}

TEST_F(Terminal, MouseReportsOfTheTerminalReachTheDriver) {
    Pane pane(brindle_pc("bios_mouse"));
    // The driver's reset asks the terminal for SGR mouse reports.
    bool asked = false;
    for (int i = 0; i < 100 && !asked; ++i) {
        asked = pane.query("#{mouse_sgr_flag}") == "1\n";
        if (!asked) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ASSERT_TRUE(asked) << pane.query("#{mouse_sgr_flag}") << pane.capture();
    pane.keys("-l \"$(printf '\\033[<0;11;3M')\"");  // left button down at column 11, row 3
    ASSERT_TRUE(pane.wait_for("EXITED-0")) << pane.capture();
    EXPECT_NE(pane.capture().find("x=0050 y=0010"), std::string::npos) << pane.capture();
    EXPECT_EQ(pane.query("#{mouse_sgr_flag}"), "0\n");
}

TEST_F(Terminal, StandardErrorWrittenOnTheScreenIsStillThereAfterwards) {
    Pane pane(brindle_pc("bios_error_exit"));
    ASSERT_TRUE(pane.wait_for("EXITED-3")) << pane.capture();
    EXPECT_EQ(pane.query("#{alternate_on}"), "0\n");
    EXPECT_EQ(line(pane.capture(), 0), "error report on standard error");
}

TEST_F(Terminal, LineWritingProgramLeavesAnOrdinaryScrollingTerminal) {
    Pane pane(brindle_pc("bios_lines"));
    ASSERT_TRUE(pane.wait_for("EXITED-0")) << pane.capture();
    EXPECT_EQ(pane.query("#{alternate_on}"), "0\n");
    const std::string screen = pane.capture();
    // 30 lines, the exit line and the shell's next line on 25 rows: the
    // first seven scrolled away.
    EXPECT_EQ(line(screen, 0), "line 08");
    EXPECT_EQ(line(screen, 22), "line 30");
    EXPECT_EQ(line(screen, 23), "EXITED-0");
}

}  // namespace
