// INT 11h, 12h, 1Ah, 16h and 33h, and the console operations.
#include <gtest/gtest.h>

#include <string>

#include "bios_fixture.h"
#include "platform/bios/clock.h"

namespace platform::bios {
namespace {

using cpu::AX;
using cpu::BX;
using cpu::CX;
using cpu::DX;

class Services : public ::testing::Test, public BiosFixture {
protected:
    bool zero_flag() { return cpu().flag(cpu::ZF); }
    void type(const std::string& s) {
        bios.keyboard().feed(reinterpret_cast<const uint8_t*>(s.data()), s.size());
    }
};

TEST_F(Services, VectorsLeadToStubsInTheBiosSegment) {
    for (uint8_t v : {0x10, 0x11, 0x12, 0x16, 0x1A, 0x33}) {
        const FarPtr p = machine.vector(v);
        EXPECT_EQ(p.seg, 0xF000) << int(v);
        EXPECT_EQ(memory().read8(p.seg, p.off), 0xFE) << int(v);
        EXPECT_EQ(memory().read8(p.seg, uint16_t(p.off + 4)), 0xCF) << int(v);  // IRET
    }
}

TEST_F(Services, EquipmentAndMemorySize) {
    raise(0x11, {});
    EXPECT_EQ(cpu().ax(), kEquipVideoColor80 | kEquipMouse);
    raise(0x12, {});
    EXPECT_EQ(cpu().ax(), 640);
    BiosFixture herc(quiet_settings(video::Adapter::Hercules));
    herc.raise(0x11, {});
    EXPECT_EQ(herc.cpu().ax() & 0x30, 0x30);  // monochrome
}

TEST_F(Services, ClockTicksAndTheMidnightFlag) {
    const uint32_t before = ticks_since_midnight();
    raise(0x1A, {{AX, 0x0000}});
    const uint32_t t = uint32_t(cpu().cx()) << 16 | cpu().dx();
    EXPECT_GE(t, before);
    EXPECT_LE(t, before + 19);  // within a second of the host clock
    EXPECT_EQ(bda().dword(bda::kTicks), t);
    EXPECT_EQ(cpu().al(), 0);
    // A count that ran past the end of the day: the next read finds the day
    // rolled over, reports it once and clears the flag.
    bda().set_dword(bda::kTicks, kTicksPerDay - 1);
    raise(0x1A, {{AX, 0x0000}});
    EXPECT_EQ(cpu().al(), 1);
    EXPECT_EQ(bda().byte(bda::kMidnight), 0);
    raise(0x1A, {{AX, 0x0000}});
    EXPECT_EQ(cpu().al(), 0);
    // Setting the count moves the clock.
    raise(0x1A, {{AX, 0x0100}, {CX, 0x0001}, {DX, 0x0000}});
    raise(0x1A, {{AX, 0x0000}});
    EXPECT_EQ(cpu().cx(), 1);
    EXPECT_LT(cpu().dx(), 20);
}

TEST_F(Services, KeyboardReadCheckAndEndOfInput) {
    raise(0x16, {{AX, 0x0100}});
    EXPECT_TRUE(zero_flag());  // nothing typed yet
    type("a\r");
    raise(0x16, {{AX, 0x0100}});
    EXPECT_FALSE(zero_flag());
    EXPECT_EQ(cpu().ax(), 0x1E61);  // left in the buffer
    raise(0x16, {{AX, 0x0000}});
    EXPECT_EQ(cpu().ax(), 0x1E61);
    raise(0x16, {{AX, 0x0000}});
    EXPECT_EQ(cpu().ax(), 0x1C0D);
    raise(0x16, {{AX, 0x0200}});
    EXPECT_EQ(cpu().al(), 0);
    raise(0x16, {{AX, 0x0500}, {CX, 0x3B00}});  // F1 stored as if typed
    EXPECT_EQ(cpu().al(), 0);
    raise(0x16, {{AX, 0x0000}});
    EXPECT_EQ(cpu().ax(), 0x3B00);
    bios.keyboard().end_of_input();
    raise(0x16, {{AX, 0x0100}});
    EXPECT_FALSE(zero_flag());  // ended input does not keep a program waiting
    raise(0x16, {{AX, 0x0000}});
    EXPECT_EQ(cpu().ax(), 0);
}

TEST(Keyboard, TerminalSequencesBecomeExtendedKeysAndMouseReports) {
    Mouse mouse;
    mouse.set_screen(640, 200, 80, 25);
    Keyboard kb(-1, true);
    kb.set_mouse(&mouse);
    const std::string in = "\x1b[A\x1b[3~x\x1b[<0;11;3M\x7f\x1bOP";
    kb.feed(reinterpret_cast<const uint8_t*>(in.data()), in.size());
    kb.end_of_input();
    EXPECT_EQ(kb.read_key(), 0x4800);  // up
    EXPECT_EQ(kb.read(), 0);           // delete, as DOS reads it: 0 then the scan code
    EXPECT_EQ(kb.read(), 0x53);
    EXPECT_EQ(kb.read(), 'x');
    EXPECT_EQ(kb.read_key(), 0x0E08);  // the terminal's backspace
    EXPECT_EQ(kb.read_key(), 0x3B00);  // F1
    EXPECT_EQ(kb.read(), -1);
    Keyboard ctrl_at(-1, true);  // Ctrl-@ from a terminal is the PC's key 0300h
    ctrl_at.feed(reinterpret_cast<const uint8_t*>("\0z"), 2);
    EXPECT_EQ(ctrl_at.read(), 0);
    EXPECT_EQ(ctrl_at.read(), 3);
    EXPECT_EQ(ctrl_at.read(), 'z');
    EXPECT_EQ(mouse.buttons(), kMouseLeft);
    EXPECT_EQ(mouse.x(), 80);
    EXPECT_EQ(mouse.y(), 16);
}

TEST(Keyboard, PlainStreamPassesBytesThrough) {
    Keyboard kb(-1, false);
    const std::string in("\x1b[A\nab\0c\0\0\xff\x7f", 12);  // a 00h byte is one byte, not a two-byte key
    kb.feed(reinterpret_cast<const uint8_t*>(in.data()), in.size());
    kb.end_of_input();
    for (char c : in) EXPECT_EQ(kb.read(), uint8_t(c));
    EXPECT_EQ(kb.read(), -1);
}

TEST_F(Services, MouseResetShowHidePositionAndButtons) {
    raise(0x33, {{AX, 0x0000}});
    EXPECT_EQ(cpu().ax(), 0xFFFF);
    EXPECT_EQ(cpu().bx(), 3);
    EXPECT_FALSE(bios.mouse().visible());
    raise(0x33, {{AX, 0x0001}});
    EXPECT_TRUE(bios.mouse().visible());
    raise(0x33, {{AX, 0x0002}});
    EXPECT_FALSE(bios.mouse().visible());
    bios.mouse().move_to(100, 50);
    bios.mouse().set_buttons(kMouseLeft | kMouseRight);
    raise(0x33, {{AX, 0x0003}});
    EXPECT_EQ(cpu().bx(), 3);
    EXPECT_EQ(cpu().cx(), 100);
    EXPECT_EQ(cpu().dx(), 50);
    raise(0x33, {{AX, 0x0007}, {CX, 200}, {DX, 20}});  // range given backwards
    raise(0x33, {{AX, 0x0003}});
    EXPECT_EQ(cpu().cx(), 100);
    raise(0x33, {{AX, 0x0004}, {CX, 500}, {DX, 10}});
    raise(0x33, {{AX, 0x0003}});
    EXPECT_EQ(cpu().cx(), 200);
    raise(0x33, {{AX, 0x0005}, {BX, 0}});  // presses of the left button
    EXPECT_EQ(cpu().bx(), 1);
    raise(0x33, {{AX, 0x0000}});  // reset: hidden, centred, default ranges
    raise(0x33, {{AX, 0x0003}});
    EXPECT_EQ(cpu().cx(), 320);
    EXPECT_EQ(cpu().dx(), 100);
}

TEST(MouseAbsent, ResetAnswersZero) {
    BiosSettings s = quiet_settings();
    s.mouse = false;
    BiosFixture f(s);
    f.raise(0x33, {{AX, 0x0000}});
    EXPECT_EQ(f.cpu().ax(), 0);
}

TEST(HerculesPc, KeepsFourBitPlanesBehindTheA000WindowThatNothingShows) {
    BiosFixture f(quiet_settings(video::Adapter::Hercules));
    f.machine.ports().out16(0x3C4, 0x0402);  // map mask: plane 2
    f.memory().write8(0xA000, 0x10, 0x5A);
    EXPECT_EQ(f.bios.vga().plane(2)[0x10], 0x5A);
    EXPECT_EQ(f.bios.vga().plane(0)[0x10], 0x00);
    f.machine.ports().out16(0x3CE, 0x0204);  // read map select: plane 2
    EXPECT_EQ(f.memory().read8(0xA000, 0x10), 0x5A);
    // The card's own ports are its own.
    f.machine.ports().out8(0x3B8, 0x0A);
    EXPECT_EQ(f.bios.hercules().mode_control(), 0x0A);
}

class Console : public ::testing::Test, public BiosFixture {
protected:
    uint16_t cell(int row, int col) { return memory().read16(0xB800, uint16_t((row * 80 + col) * 2)); }
    void put(int row, int col, uint16_t v) { memory().write16(0xB800, uint16_t((row * 80 + col) * 2), v); }
    ConsoleOps& ops() { return bios.console_ops(); }
};

TEST_F(Console, AttributeStartsFromTheCellUnderTheCursorWithoutBlink) {
    bios.video().set_cursor(0, 4, 6);
    put(4, 6, 0x9E41);
    ops().start();
    EXPECT_EQ(ops().attribute(), 0x1E);
}

TEST_F(Console, ClearInsertAndDeleteLines) {
    ops().start();
    ops().set_attribute(0x1F);
    ops().clear();
    EXPECT_EQ(cell(0, 0), 0x1F20);
    EXPECT_EQ(cell(24, 79), 0x1F20);
    EXPECT_EQ(bda().cursor_row(0), 0);
    for (int r = 0; r < 25; ++r) put(r, 0, uint16_t(0x0700 | ('A' + r)));
    bios.video().set_cursor(0, 3, 9);
    ops().set_attribute(0x2F);
    ops().insert_line();
    EXPECT_EQ(cell(2, 0), 0x0743);
    EXPECT_EQ(cell(3, 0), 0x2F20);
    EXPECT_EQ(cell(4, 0), 0x0744);
    EXPECT_EQ(cell(24, 0), 0x0700 | ('A' + 23));  // the bottom line is lost
    ops().delete_line();
    EXPECT_EQ(cell(3, 0), 0x0744);
    EXPECT_EQ(cell(24, 0), 0x2F20);
    EXPECT_EQ(bda().cursor_row(0), 3);
}

TEST_F(Console, PutCharUsesTheAttributeMovesAndScrollsTheWindow) {
    ops().start();
    ops().set_attribute(0x4E);
    ops().set_window({10, 5, 12, 6});  // three columns, two rows
    bios.video().set_cursor(0, 5, 10);
    for (char c : std::string("abcdefg")) ops().put_char(uint8_t(c));
    // "abc" scrolled off, "def" on row 5, "g" on row 6.
    EXPECT_EQ(cell(5, 10), 0x4E64);
    EXPECT_EQ(cell(5, 12), 0x4E66);
    EXPECT_EQ(cell(6, 10), 0x4E67);
    EXPECT_EQ(cell(6, 11), 0x4E20);
    EXPECT_EQ(bda().cursor_row(0), 6);
    EXPECT_EQ(bda().cursor_column(0), 11);
    EXPECT_EQ(cell(5, 13), 0x0720);  // outside the window nothing moved
    ops().put_char('\r');
    EXPECT_EQ(bda().cursor_column(0), 10);
}

TEST_F(Console, ConsoleWritesGoIntoTextMemoryAtTheCursor) {
    const std::string s = "hi\r\nyo";
    bios.console_output().write(1, reinterpret_cast<const uint8_t*>(s.data()), s.size(), false);
    EXPECT_EQ(cell(0, 0), 0x0768);
    EXPECT_EQ(cell(1, 1), 0x076F);
    EXPECT_EQ(bda().cursor_row(0), 1);
    EXPECT_EQ(bda().cursor_column(0), 2);
}

}  // namespace
}  // namespace platform::bios
