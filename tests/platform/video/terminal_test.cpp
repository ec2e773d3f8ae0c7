// Graphics programs under brindle-pc in a tmux pane, read back from the
// pane's captured cells and colours: each quarter of the picture where the
// 4:3 box puts it, again after the terminal is resized, and the mouse
// cursor following the terminal's mouse reports.
#include <gtest/gtest.h>

#include <string>

#include "platform/video/half_blocks.h"
#include "platform/video/palette.h"
#include "support/tmux_pane.h"
#include "terminal_cells.h"

namespace platform::video {
namespace {

using test_support::Pane;

std::string brindle_pc(const std::string& program) {
    return std::string("env -u BRINDLE_TERMINAL -u BRINDLE_SCREENSHOT -u BRINDLE_DISPLAY ") + BRINDLE_BIN +
           "/brindle-pc " + BRINDLE_PROGRAMS + "/" + program + ".com; echo EXITED-\\$?; sleep 60";
}

std::string line(const std::string& screen, int n) {
    size_t at = 0;
    for (int i = 0; i < n && at != std::string::npos; ++i) at = screen.find('\n', at) + 1;
    return screen.substr(at, screen.find('\n', at) - at);
}

test::TerminalCells cells(Pane& pane, int columns, int rows) {
    test::TerminalCells t(columns, rows);
    t.feed(pane.capture(true), true);
    return t;
}

class TerminalPictures : public ::testing::Test {
protected:
    void SetUp() override {
        if (!test_support::tmux_installed()) GTEST_SKIP() << "tmux is not installed";
    }
};

// The colour of the quarters at a quarter's centre, the quarter given as
// fractions of the picture.
struct Quarter {
    double x, y;
    Rgb8 color;
};

// Both pixels of the cell at that place of the box show the colour.
bool shows(const test::TerminalCells& t, const CellBox& box, const Quarter& q) {
    const int col = box.left + int(q.x * box.columns), row = box.top + int(q.y * box.rows);
    return t.top(col, row) == q.color && t.bottom(col, row) == q.color;
}

TEST_F(TerminalPictures, EachProgramsQuartersWhereTheBoxPutsThemAtEverySize) {
    auto dac = [](uint8_t i) { return to_rgb8(default_color256(i)); };
    struct Case {
        const char* program;
        Quarter quarters[4];
    };
    const Case cases[] = {
        {"video_planes", {{0.1, 0.3, ega16_rgb(4)}, {0.9, 0.3, ega16_rgb(2)}, {0.1, 0.8, ega16_rgb(1)}, {0.9, 0.8, ega16_rgb(14)}}},
        {"video_bios_pixels", {{0.1, 0.3, dac(0x28)}, {0.9, 0.3, dac(4)}, {0.1, 0.8, dac(9)}, {0.9, 0.8, dac(15)}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        Pane pane(brindle_pc(c.program));
        const CellBox box = fit_half_blocks({80, 25, 0, 0});
        for (const Quarter& q : c.quarters)
            EXPECT_TRUE(Pane::wait_until([&] { return shows(cells(pane, 80, 25), box, q); })) << pane.capture(true);
        EXPECT_EQ(pane.query("#{alternate_on}"), "1\n");
        EXPECT_EQ(line(pane.capture(), 0).substr(0, box.left), std::string(size_t(box.left), ' '));

        // Wider and taller: the picture is drawn again in the new box.
        pane.resize(120, 40);
        const CellBox bigger = fit_half_blocks({120, 40, 0, 0});
        ASSERT_NE(bigger, box);
        for (const Quarter& q : c.quarters)
            EXPECT_TRUE(Pane::wait_until([&] { return shows(cells(pane, 120, 40), bigger, q); })) << pane.capture(true);

        pane.keys("x");
        ASSERT_TRUE(pane.wait_for("EXITED-0")) << pane.capture();
        EXPECT_EQ(pane.query("#{alternate_on}"), "0\n");
    }
}

TEST_F(TerminalPictures, TheMouseCursorFollowsTheTerminalsMouse) {
    Pane pane(brindle_pc("video_pointer"));
    ASSERT_TRUE(pane.wait_for("pointer")) << pane.capture();
    // Every motion is asked for, so the cursor moves without a button held.
    ASSERT_TRUE(Pane::wait_until([&] { return pane.query("#{mouse_any_flag}") == "1\n"; }));
    pane.keys("-l \"$(printf '\\033[<35;11;3M')\"");  // the mouse over column 11, row 3, no button
    // That cell, blank in attribute 07h, is shown in 70h: black on white.
    const std::string inverted = std::string(10, ' ') + "\x1b[30m\x1b[47m ";
    EXPECT_TRUE(Pane::wait_until([&] { return line(pane.capture(true), 2).rfind(inverted, 0) == 0; }))
        << line(pane.capture(true), 2);
    pane.keys("-l \"$(printf '\\033[<0;21;5M')\"");  // left button down at column 21
    ASSERT_TRUE(pane.wait_for("EXITED-20")) << pane.capture();
    EXPECT_EQ(pane.query("#{mouse_any_flag}"), "0\n");
}

}  // namespace
}  // namespace platform::video
