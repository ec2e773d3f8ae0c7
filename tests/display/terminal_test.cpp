// A program that uses the screen procedures, run by brindle in a tmux pane:
// the screen as a person sees it, with its colours and the cursor.
#include <gtest/gtest.h>

#include <string>

#include "support/brindle_run.h"
#include "support/tmux_pane.h"

namespace display::testing {
namespace {

using test_support::screen_line;

// A captured line without the blanks the pane keeps at its end.
std::string trimmed(std::string line) {
    line.erase(line.find_last_not_of(' ') + 1);
    return line;
}

TEST(ScreenOnATerminal, CursorCellsInsertedLineAndColours) {
    if (!test_support::tmux_found()) GTEST_SKIP() << "tmux is not installed";
    test_support::Scratch s;
    s.install_compiler("scr_terminal");
    test_support::Pane pane("cd '" + s.dir().string() + "' && env -u BRINDLE_TERMINAL -u BRINDLE_SCREENSHOT " +
                            BRINDLE_BIN + "/brindle; r=\\$?; echo; echo EXITED-\\$r; sleep 60");
    ASSERT_TRUE(pane.wait_for("ready")) << pane.capture();
    const std::string screen = pane.capture();
    EXPECT_EQ(screen_line(screen, 2), "     Brindle screen");
    EXPECT_EQ(screen_line(screen, 4), "     **********");
    EXPECT_EQ(screen_line(screen, 6), "line one");
    EXPECT_EQ(screen_line(screen, 7), "inserted");
    EXPECT_EQ(screen_line(screen, 8), "line two");
    EXPECT_EQ(screen_line(screen, 9), "line three");
    EXPECT_EQ(screen_line(screen, 20), "ready");
    EXPECT_EQ(pane.query("#{cursor_x},#{cursor_y}"), "5,20\n");
    // The pane names a colour where it changes: white on blue from the
    // start, yellow on red stars, black on green for the inserted line.
    const std::string coloured = pane.capture(true);
    EXPECT_EQ(screen_line(coloured, 0).rfind("\x1b[97m\x1b[44m", 0), 0u) << coloured;
    EXPECT_EQ(trimmed(screen_line(coloured, 4)), "     \x1b[93m\x1b[41m**********\x1b[97m\x1b[44m");
    EXPECT_EQ(trimmed(screen_line(coloured, 7)), "\x1b[30m\x1b[42minserted");
    EXPECT_EQ(trimmed(screen_line(coloured, 8)), "\x1b[97m\x1b[44mline two");
    // Console input is read a line at a time.
    pane.keys("x Enter");
    // The exit line stands on a line of its own after the start-up line.
    ASSERT_TRUE(pane.wait_for("EXITED-255")) << pane.capture();
    EXPECT_EQ(pane.query("#{alternate_on}"), "0\n");
}

}  // namespace
}  // namespace display::testing
