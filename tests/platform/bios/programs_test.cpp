// 8086 test programs (tests/programs/bios_*.asm) on the BIOS and display:
// under brindle-pc with a PNG snapshot, and on a bare machine with the
// Hercules card, whose build option brindle-pc does not have by default.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bios_fixture.h"
#include "platform/video/font.h"
#include "platform/video/palette.h"
#include "platform/video/png.h"

namespace platform::bios {
namespace {

std::string program(const std::string& name) { return std::string(BRINDLE_PROGRAMS) + "/" + name + ".com"; }
std::string temp_png(const std::string& stem) {
    return ::testing::TempDir() + stem + "_" + std::to_string(getpid()) + ".png";
}

// What bios_colors.asm leaves on the mode 10h screen.
video::Image expected_colors_picture() {
    video::Image img(640, 350);
    auto set = [&](int x, int y, uint8_t c) { img.at(x, y) = video::ega16_rgb(c); };
    for (int c = 0; c < 16; ++c)
        for (int y = 10; y < 18; ++y)
            for (int x = c * 10; x < c * 10 + 8; ++x) set(x, y, uint8_t(c));
    set(200, 100, 12);
    for (int line = 0; line < 14; ++line)
        for (int k = 0; k < 8; ++k)
            if ((video::glyph_row('A', line, 14) >> (7 - k)) & 1) set(240 + k, 70 + line, 14);
    for (int x = 80; x < 88; ++x) set(x, 300, 4);
    return img;
}

void expect_same_picture(const video::Image& got, const video::Image& want) {
    ASSERT_EQ(got.width, want.width);
    ASSERT_EQ(got.height, want.height);
    for (int y = 0; y < want.height; ++y)
        for (int x = 0; x < want.width; ++x) ASSERT_EQ(got.at(x, y), want.at(x, y)) << "pixel " << x << "," << y;
}

// Runs a test program under brindle-pc in stream mode; its standard output.
std::string brindle_pc(const std::string& name, const std::string& settings = "") {
    const std::string cmd = "BRINDLE_TERMINAL=off " + settings + " '" + BRINDLE_BIN + "/brindle-pc' '" +
                            program(name) + "' </dev/null";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return "popen failed";
    std::string out;
    for (int ch; (ch = std::fgetc(p)) != EOF;) out += char(ch);
    const int status = pclose(p);
    if (status != 0) out += "[exit status " + std::to_string(status) + "]";
    return out;
}

TEST(BiosPrograms, EachServiceAnswersAsABiosDoesUnderBrindlePc) {
    EXPECT_EQ(brindle_pc("bios_int10"),
              "shape=0507\r\n"       // 01h, read back by 03h
              "cursor=0307\r\n"      // 02h, 03h
              "page=0001\r\n"        // 05h, 0Fh
              "offset=1000\r\n"      // the data area's page offset
              "moved=174B\r\n"       // 07h moved the cell down a row; 08h reads it
              "blank=7020\r\n"       // the blank row in the fill attribute
              "cell=1E52\r\n"        // 09h then 0Ah keeps the attribute
              "mode=5003\r\n"        // 0Fh: 80 columns, mode 3
              "pixel=0077\r\n"       // 0Ch, 0Dh in mode 13h
              "palette=003A\r\n"     // 10h/00h, 10h/07h
              "red=0011\r\n"         // 10h/10h, 10h/15h
              "green-blue=2233\r\n"
              "font-seg=F000\r\n"    // 11h/30h
              "font-off=FA6E\r\n"
              "equipment=0024\r\n"   // INT 11h: 80x25 colour, mouse
              "memory=0280\r\n"      // INT 12h: 640 KiB
              "key=0001\r\n"         // INT 16h/01h once input has ended
              "mouse=FFFF\r\n"       // INT 33h/00h
              "buttons=0003\r\n");
}

TEST(BiosPrograms, ColouredTextThenMode10hUnderBrindlePc) {
    const std::string png = temp_png("colors");
    EXPECT_EQ(brindle_pc("bios_colors", "BRINDLE_SCREENSHOT='" + png + "'"), "!");  // teletype output reaches standard output as bytes in stream mode
    const video::Image got = video::read_png(png);
    ::unlink(png.c_str());
    expect_same_picture(got, expected_colors_picture());
}

TEST(BiosPrograms, ColouredTextAndRegistersOnABareMachine) {
    BiosFixture f;
    f.run_bare(program("bios_colors"));
    video::Vga& vga = f.bios.vga();
    EXPECT_EQ(vga.map_mask(), 0x0F);
    EXPECT_EQ(vga.read_map_select(), 0);
    EXPECT_EQ(vga.dac(0x40), (video::Rgb6{1, 2, 3}));
    EXPECT_EQ(vga.dac(0x41), (video::Rgb6{4, 5, 6}));
    // The byte read through read map select 2 (the program's last byte) is
    // the one written to plane 2.
    std::ifstream in(program("bios_colors"), std::ios::binary);
    std::vector<char> code((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(f.memory().read8(0x1000, uint16_t(0x100 + code.size() - 1)), 0xFF);
    expect_same_picture(f.bios.video().view().picture, expected_colors_picture());
}

TEST(BiosPrograms, TextPartLeavesColouredCells) {
    BiosFixture f;
    std::ifstream in(program("bios_colors"), std::ios::binary);
    std::vector<char> code((std::istreambuf_iterator<char>(in)), {});
    f.memory().write_block(linear(0x1000, 0x100), code.data(), code.size());
    // Step up to the INT 10h that sets mode 10h.
    cpu::Cpu& c = f.cpu();
    for (cpu::SegReg s : {cpu::CS, cpu::DS, cpu::ES, cpu::SS}) c.set(s, 0x1000);
    c.set(cpu::SP, 0xFFFE);
    c.set_ip(0x100);
    for (int i = 0; i < 10000; ++i) {
        if (f.memory().read8(c.cs(), c.ip()) == 0xCD && c.ax() == 0x0010) break;
        f.machine.run(1);
    }
    ASSERT_EQ(c.ax(), 0x0010);
    EXPECT_EQ(f.memory().read16(0xB800, 0), 0x1E48);
    EXPECT_EQ(f.memory().read16(0xB800, 2), 0x4F69);
    EXPECT_EQ(f.memory().read16(0xB800, 4), 0x0721);
    EXPECT_EQ(f.bda().cursor_column(0), 3);
}

TEST(BiosPrograms, HerculesGraphicsPageSnapshot) {
    const std::string png = temp_png("hercules");
    BiosSettings s = quiet_settings(video::Adapter::Hercules);
    s.screenshot = png;
    BiosFixture f(s);
    f.run_bare(program("bios_hercules"));
    const video::Hercules& card = f.bios.hercules();
    EXPECT_EQ(card.config(), 0x01);
    EXPECT_EQ(card.mode_control(), 0x0A);
    const uint8_t table[12] = {0x35, 0x2D, 0x2E, 0x07, 0x5B, 0x02, 0x57, 0x57, 0x02, 0x03, 0x00, 0x00};
    for (uint8_t i = 0; i < 12; ++i) EXPECT_EQ(card.crtc(i), table[i]) << int(i);
    ASSERT_TRUE(f.bios.finish());
    const video::Image got = video::read_png(png);
    ::unlink(png.c_str());
    video::Image want(720, 348);
    const video::Rgb8 white{255, 255, 255};
    want.at(0, 0) = want.at(9, 1) = want.at(719, 347) = white;
    for (int x = 0; x < 720; ++x) want.at(x, 100) = white;
    expect_same_picture(got, want);
}

TEST(BiosPrograms, TextScreenSnapshotUsesTheFont) {
    const std::string png = temp_png("text");
    BiosSettings s = quiet_settings();
    s.screenshot = png;
    BiosFixture f(s);
    f.memory().write16(0xB800, 0, 0x1E41);
    ASSERT_TRUE(f.bios.finish());
    const video::Image got = video::read_png(png);
    ::unlink(png.c_str());
    ASSERT_EQ(got.width, 640);
    ASSERT_EQ(got.height, 400);
    const bool top_left_lit = (video::kFont8x8['A' * 8] >> 7) & 1;
    EXPECT_EQ(got.at(0, 0), top_left_lit ? video::ega16_rgb(14) : video::ega16_rgb(1));
    EXPECT_EQ(got.at(639, 399), video::ega16_rgb(0));
}

}  // namespace
}  // namespace platform::bios
