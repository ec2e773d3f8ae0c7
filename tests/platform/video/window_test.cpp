// brindle-pc with BRINDLE_DISPLAY=window on a virtual desktop (Xvfb): the
// window's picture against the snapshot of the same moment, pixel for
// pixel; keys and clicks sent with xdotool reaching the program; closing
// the window or Ctrl-C in it ending the run; and, with no display at all,
// the terminal instead and one line saying so.
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>

#include "desktop.h"
#include "platform/video/png.h"

namespace platform::video {
namespace {

using test::Child;
using test::VirtualDesktop;

std::string program(const std::string& name) { return std::string(BRINDLE_PROGRAMS) + "/" + name + ".com"; }
std::string brindle_pc() { return std::string(BRINDLE_BIN) + "/brindle-pc"; }
std::string temp_png(const std::string& stem) {
    return ::testing::TempDir() + stem + "_" + std::to_string(getpid()) + ".png";
}

// In the sanitizer build: what the desktop's libraries keep is not brindle's leak.
const std::string kDesktopLeaks =
    std::string("LSAN_OPTIONS=print_suppressions=0:suppressions=") + BRINDLE_SOURCE + "/tests/platform/video/desktop_libraries.supp";

const std::vector<std::string> kOtherSettings = {"BRINDLE_TERMINAL", "BRINDLE_SCREENSHOT", "BRINDLE_DISPLAY", "DISPLAY",
                                                 "SDL_VIDEODRIVER"};

class Window : public ::testing::Test {
protected:
    void SetUp() override {
        if (!VirtualDesktop::available()) GTEST_SKIP() << "Xvfb, xdotool or xwd is not installed";
        desktop_ = std::make_unique<VirtualDesktop>();
        ASSERT_TRUE(desktop_->running()) << "Xvfb did not start";
    }
    // brindle-pc running `name` in a window on the desktop.
    std::unique_ptr<Child> start(const std::string& name, const std::string& screenshot = "") {
        std::vector<std::string> set = {"BRINDLE_DISPLAY=window", "DISPLAY=" + desktop_->display(), kDesktopLeaks};
        if (!screenshot.empty()) set.push_back("BRINDLE_SCREENSHOT=" + screenshot);
        return std::make_unique<Child>(std::vector<std::string>{brindle_pc(), program(name)}, set, kOtherSettings);
    }
    std::string xdotool(const std::string& args) { return desktop_->run("xdotool " + args); }

    std::unique_ptr<VirtualDesktop> desktop_;
};

// Each window pixel is the snapshot's pixel at (x / factor, y / factor).
void expect_scaled(const Image& window, const Image& shot, int factor) {
    ASSERT_EQ(window.width, shot.width * factor);
    ASSERT_EQ(window.height, shot.height * factor);
    for (int y = 0; y < window.height; ++y)
        for (int x = 0; x < window.width; ++x)
            ASSERT_EQ(window.at(x, y), shot.at(x / factor, y / factor)) << "window pixel " << x << "," << y;
}

TEST_F(Window, ThePictureIsTheSnapshotScaledByTheLargestWholeFactor) {
    const std::string png = temp_png("window_planes");
    auto run = start("video_planes", png);
    ASSERT_TRUE(run->wait_for_output("drawn")) << run->err();
    const unsigned long id = desktop_->find_window("brindle");
    ASSERT_NE(id, 0u);
    // 640x350 on a 1280x1024 desktop: twice as large fits, three times does not.
    const Image seen = desktop_->settled_capture(id);
    ASSERT_EQ(seen.width, 1280) << run->err();
    xdotool("windowfocus --sync " + std::to_string(id) + " key space");
    ASSERT_EQ(run->wait(20000), 0) << run->err();
    const Image shot = read_png(png);
    ::unlink(png.c_str());
    expect_scaled(seen, shot, 2);
}

TEST_F(Window, TextScreensAreTheSnapshotWithTheCursorOnTop) {
    const std::string png = temp_png("window_text");
    auto run = start("bios_screen", png);
    const unsigned long id = desktop_->find_window("brindle");
    ASSERT_NE(id, 0u);
    // The program waits for its key once its red status line (row 22) is there.
    Image seen;
    auto status_line_shown = [&] {
        seen = desktop_->settled_capture(id);
        return seen.width == 1280 && seen.height == 800 && seen.at(2, 22 * 32) == (Rgb8{170, 0, 0});
    };
    for (int i = 0; i < 20 && !status_line_shown(); ++i) {
    }
    ASSERT_TRUE(status_line_shown()) << seen.width << "x" << seen.height;
    xdotool("windowfocus --sync " + std::to_string(id) + " key Return");
    ASSERT_EQ(run->wait(20000), 0) << run->err();
    Image shot = read_png(png);
    ::unlink(png.c_str());
    ASSERT_EQ(shot.width, 640);
    ASSERT_EQ(shot.height, 400);
    // The text cursor (row 10, column 0, shape 06h-07h: lines 12-15 of the
    // 16-line cell) is the window's only addition.
    const Rgb8 cursor = seen.at(0, (10 * 16 + 13) * 2);
    EXPECT_NE(cursor, shot.at(0, 10 * 16 + 13));
    for (int y = 10 * 16 + 12; y < 10 * 16 + 16; ++y)
        for (int x = 0; x < 8; ++x) shot.at(x, y) = cursor;
    expect_scaled(seen, shot, 2);
}

TEST_F(Window, KeysTypedInTheWindowReachTheProgram) {
    auto run = start("video_keys");
    ASSERT_TRUE(run->wait_for_output("ready")) << run->err();
    const unsigned long id = desktop_->find_window("brindle");
    ASSERT_NE(id, 0u);
    xdotool("windowfocus --sync " + std::to_string(id) + " key a F1");
    ASSERT_EQ(run->wait(20000), 0) << run->err();
    EXPECT_EQ(run->out(), "ready\r\nkey=1E61\r\nkey=3B00\r\n");
}

TEST_F(Window, AClickInTheWindowReachesTheMouseDriver) {
    auto run = start("bios_mouse");
    const unsigned long id = desktop_->find_window("brindle");
    ASSERT_NE(id, 0u);
    ASSERT_FALSE(desktop_->settled_capture(id).pixels.empty());
    // The 80x25 text screen is 640x400 at twice its size: window pixel
    // (400, 200) is screen pixel (200, 100), the driver's (200, 50).
    xdotool("mousemove --window " + std::to_string(id) + " 400 200 click 1");
    ASSERT_EQ(run->wait(20000), 0) << run->err();
    EXPECT_EQ(run->out(), "x=00C8 y=0032");
}

TEST_F(Window, ClosingItOrCtrlCEndsTheRunAndTheSnapshotIsWritten) {
    for (const bool close : {true, false}) {
        SCOPED_TRACE(close ? "closed" : "Ctrl-C");
        const std::string png = temp_png("window_closed");
        auto run = start("video_planes", png);
        ASSERT_TRUE(run->wait_for_output("drawn")) << run->err();
        const unsigned long id = desktop_->find_window("brindle");
        ASSERT_NE(id, 0u);
        if (close)
            desktop_->close_window(id);
        else
            xdotool("windowfocus --sync " + std::to_string(id) + " key ctrl+c");
        // The program is ended as Ctrl-Break ends it (return code 0, "ended
        // by Ctrl-Break" in AH of its parent's function 4Dh).
        EXPECT_EQ(run->wait(20000), 0) << run->err();
        EXPECT_EQ(run->err(), "");
        EXPECT_EQ(read_png(png).width, 640);
        ::unlink(png.c_str());
    }
}

TEST(WindowWithoutDisplay, TheTerminalShowsTheScreenAndOneLineSaysSo) {
    Child run({brindle_pc(), program("video_planes")}, {"BRINDLE_DISPLAY=window", kDesktopLeaks}, kOtherSettings);
    ASSERT_EQ(run.wait(10000), 0) << run.err();
    EXPECT_EQ(run.out(), "drawn\r\n");  // standard output is a file: the plain stream
    const std::string err = run.err();
    EXPECT_EQ(err.rfind("brindle: no window (", 0), 0u) << err;
    EXPECT_EQ(err.find('\n'), err.size() - 1) << err;
}

}  // namespace
}  // namespace platform::video
