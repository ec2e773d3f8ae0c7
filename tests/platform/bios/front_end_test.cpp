// What reaches the host's standard output in stream and terminal mode, with
// the BIOS writing into a pipe.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <string>

#include "bios_fixture.h"
#include "platform/video/pipe.h"

namespace platform::bios {
namespace {

using video::test::Pipe;

BiosSettings to_pipe(const Pipe& p, bool terminal) {
    BiosSettings s = quiet_settings();
    s.out_fd = p.write_end();
    s.err_fd = p.write_end();
    s.terminal = terminal;
    return s;
}

void write_text(Bios& bios, const std::string& s) {
    bios.console_output().write(1, reinterpret_cast<const uint8_t*>(s.data()), s.size(), false);
}

TEST(StreamMode, TeletypeAndConsoleTextAreBytesAndOtherServicesAreSilent) {
    Pipe out;
    BiosFixture f(to_pipe(out, false));
    write_text(f.bios, "dos\r\n");
    f.raise(0x10, {{cpu::AX, 0x0E41}});
    f.raise(0x10, {{cpu::AX, 0x0942}, {cpu::BX, 0x001F}, {cpu::CX, 5}});  // cells only
    f.raise(0x10, {{cpu::AX, 0x0010}});                                  // a mode switch
    f.raise(0x10, {{cpu::AX, 0x0E43}, {cpu::BX, 0x000F}});                // teletype in graphics
    EXPECT_EQ(out.drain(), "dos\r\nAC");
    EXPECT_EQ(f.memory().read16(0xB800, 160), 0x0741);  // teletype output went into text memory too
}

TEST(TerminalMode, LinesStayPlainUntilTheScreenIsUsed) {
    Pipe out;
    BiosFixture f(to_pipe(out, true));
    write_text(f.bios, "one\r\n");
    EXPECT_EQ(out.drain(), "one\r\n");
    EXPECT_FALSE(f.bios.front_end().screen_active());
    // A cursor move by a C++ caller of the video services, then more text:
    // the screen is shown before the text, which appears on it, not plainly.
    f.bios.video().set_cursor(0, 5, 10);
    write_text(f.bios, "two");
    EXPECT_TRUE(f.bios.front_end().screen_active());
    const std::string shown = out.drain();
    EXPECT_EQ(shown.find("\x1b[?1049h"), 0u) << shown;
    EXPECT_EQ(shown.find("two"), std::string::npos);    // not written plainly
    EXPECT_NE(shown.find("mone "), std::string::npos);  // the earlier line is on the screen
    f.bios.poll(true);  // the next refresh draws the change
    EXPECT_EQ(out.drain(), "\x1b[?25l\x1b[6;11H\x1b[0;37;40mtwo\x1b[0m\x1b[6;14H\x1b[?25h");
    f.bios.finish();
    EXPECT_NE(out.drain().find("\x1b[?1049l"), std::string::npos);
}

TEST(TerminalMode, WritesIntoTextMemoryAreNoticedAtTheNextRefresh) {
    Pipe out;
    BiosFixture f(to_pipe(out, true));
    f.bios.poll(true);
    EXPECT_FALSE(f.bios.front_end().screen_active());
    f.memory().write16(0xB800, 0, 0x4E58);
    f.bios.poll();
    EXPECT_TRUE(f.bios.front_end().screen_active());
    EXPECT_NE(out.drain().find("\x1b[0;93;41mX"), std::string::npos);
}

TEST(TerminalMode, StandardErrorOnTheScreenIsWrittenOutAfterwards) {
    Pipe out;
    BiosFixture f(to_pipe(out, true));
    f.raise(0x10, {{cpu::AX, 0x0600}, {cpu::BX, 0x1F00}, {cpu::CX, 0}, {cpu::DX, 0x184F}});
    const std::string report = "error at line 9\r\n";
    f.bios.console_output().write(2, reinterpret_cast<const uint8_t*>(report.data()), report.size(), false);
    f.bios.finish();
    const std::string all = out.drain();
    const size_t left = all.find("\x1b[?1049l");
    ASSERT_NE(left, std::string::npos);
    EXPECT_EQ(all.substr(all.size() - report.size()), report);
}

}  // namespace
}  // namespace platform::bios
