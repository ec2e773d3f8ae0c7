// The EGA/VGA planes and registers as 8086 code reaches them: the A000
// window and the ports, including 16-bit writes of index and value.
#include "platform/video/vga.h"

#include <gtest/gtest.h>

namespace platform::video {
namespace {

// Drives the device the way a program does, with port writes to set registers and memory accesses
// in the A000 window, then checks the planes and registers directly. Each test gets its own
// memory, ports and device, joined by the constructor, so no register or plane content passes
// between tests. Tests that depend on the latches read a window address first, because the
// following write combines with or copies what that read loaded.
class VgaTest : public ::testing::Test {
protected:
    VgaTest() { vga.attach(memory, ports); }
    // One 16-bit write carries both bytes, the index low and the value high: gc(5, 3) sends 0305h.
    void gc(uint8_t index, uint8_t value) { ports.out16(0x3CE, uint16_t(index | (value << 8))); }
    void seq(uint8_t index, uint8_t value) { ports.out16(0x3C4, uint16_t(index | (value << 8))); }
    Memory memory;
    PortBus ports;
    Vga vga;
};

TEST_F(VgaTest, MapMaskChoosesThePlanesThatWritesChange) {
    seq(2, 0x05);  // planes 0 and 2
    memory.write8(0xA0000 + 10, 0x3C);
    EXPECT_EQ(vga.map_mask(), 0x05);
    EXPECT_EQ(vga.plane(0)[10], 0x3C);
    EXPECT_EQ(vga.plane(1)[10], 0x00);
    EXPECT_EQ(vga.plane(2)[10], 0x3C);
    EXPECT_EQ(vga.plane(3)[10], 0x00);
    // Plain RAM behind the window is untouched: the planes live in the device.
    EXPECT_EQ(memory.ram()[0xA0000 + 10], 0x00);
}

TEST_F(VgaTest, ReadMapSelectChoosesThePlaneThatReadsReturn) {
    // The planes are filled directly, so the result depends on the read side alone; plane p holds
    // 11h, 22h, 33h or 44h.
    for (int p = 0; p < 4; ++p) vga.plane(p)[0x100] = uint8_t(0x11 * (p + 1));
    for (uint8_t p = 0; p < 4; ++p) {
        gc(4, p);
        EXPECT_EQ(vga.read_map_select(), p);
        EXPECT_EQ(memory.read8(0xA000, 0x100), 0x11 * (p + 1)) << int(p);
    }
}

TEST_F(VgaTest, SixteenBitPortWriteSetsIndexThenValue) {
    ports.out16(0x3CE, 0x0305);  // graphics controller register 5 := 03h
    EXPECT_EQ(vga.graphics(gc::kMode), 0x03);
    // The index port reads back the selected index, and the data port next to it the value of that
    // register.
    EXPECT_EQ(ports.in8(0x3CE), 0x05);
    EXPECT_EQ(ports.in8(0x3CF), 0x03);
}

TEST_F(VgaTest, WriteModeZeroCombinesSetResetFunctionAndBitMask) {
    for (int p = 0; p < 4; ++p) vga.plane(p)[0] = 0xF0;
    struct Case {
        const char* what;
        uint8_t set_reset, enable, rotate, mask, cpu, expect[4];
    } cases[] = {
        {"plain write", 0, 0, 0x00, 0xFF, 0x5A, {0x5A, 0x5A, 0x5A, 0x5A}},
        {"bit mask keeps latched bits", 0, 0, 0x00, 0x0F, 0x5A, {0xFA, 0xFA, 0xFA, 0xFA}},
        {"set/reset on planes 0 and 1", 0x01, 0x03, 0x00, 0xFF, 0x5A, {0xFF, 0x00, 0x5A, 0x5A}},
        {"xor with the latches", 0, 0, 0x18, 0xFF, 0xFF, {0x0F, 0x0F, 0x0F, 0x0F}},
        {"and with the latches", 0, 0, 0x08, 0xFF, 0x3C, {0x30, 0x30, 0x30, 0x30}},
        {"rotate right by 4", 0, 0, 0x04, 0xFF, 0x12, {0x21, 0x21, 0x21, 0x21}},
    };
    // With F0h in the latches: mask 0Fh takes the low half of 5Ah and the high half of F0h, giving
    // FAh; F0h xor FFh is 0Fh; F0h and 3Ch is 30h. With set/reset enabled on planes 0 and 1, they
    // take FFh and 00h from its bits, while planes 2 and 3 take the processor's byte.
    for (const Case& c : cases) {
        // The previous case changed this byte, and the latches must start from F0h again.
        for (int p = 0; p < 4; ++p) vga.plane(p)[0] = 0xF0;
        gc(gc::kSetReset, c.set_reset);
        gc(gc::kEnableSetReset, c.enable);
        gc(gc::kDataRotate, c.rotate);
        gc(gc::kBitMask, c.mask);
        (void)memory.read8(0xA0000);  // loads the latches
        memory.write8(0xA0000, c.cpu);
        for (int p = 0; p < 4; ++p) EXPECT_EQ(vga.plane(p)[0], c.expect[p]) << c.what << " plane " << p;
    }
}

TEST_F(VgaTest, WriteModeOneCopiesLatchesAndModeTwoSpreadsColourBits) {
    for (int p = 0; p < 4; ++p) vga.plane(p)[5] = uint8_t(p + 1);
    gc(gc::kMode, 1);
    (void)memory.read8(0xA0005);
    // The byte written does not matter in this mode: offset 9 receives 1, 2, 3 and 4 from the
    // latches, which the read at offset 5 filled.
    memory.write8(0xA0009, 0x00);
    for (int p = 0; p < 4; ++p) EXPECT_EQ(vga.plane(p)[9], p + 1);
    gc(gc::kMode, 2);
    gc(gc::kBitMask, 0x80);  // only the leftmost pixel
    (void)memory.read8(0xA0020);
    memory.write8(0xA0020, 0x0A);  // colour 1010b
    // Colour 0Ah sets planes 1 and 3 at bit 7; bit 6 lies outside the mask and keeps the latched
    // 0.
    EXPECT_EQ(vga.planar_pixel(0x20, 7), 0x0A);
    EXPECT_EQ(vga.planar_pixel(0x20, 6), 0x00);
}

TEST_F(VgaTest, ColourRegistersThroughThePortsWithAutoIncrement) {
    ports.out8(0x3C8, 5);
    // Three bytes make one colour, red, green, blue, and then the register number moves on: six
    // bytes fill registers 5 and 6.
    for (uint8_t v : {10, 20, 30, 40, 50, 63}) ports.out8(0x3C9, v);
    EXPECT_EQ(vga.dac(5), (Rgb6{10, 20, 30}));
    EXPECT_EQ(vga.dac(6), (Rgb6{40, 50, 63}));
    // Reading has its own index port, 3C7h; writing starts from 3C8h.
    ports.out8(0x3C7, 6);
    EXPECT_EQ(ports.in8(0x3C9), 40);
    EXPECT_EQ(ports.in8(0x3C9), 50);
    EXPECT_EQ(ports.in8(0x3C9), 63);
    ports.out8(0x3C8, 7);
    ports.out8(0x3C9, 0xFF);  // six bits are kept
    EXPECT_EQ(vga.dac(7).r, 63);
}

TEST_F(VgaTest, AttributeControllerFlipFlopResetByStatusRead) {
    (void)ports.in8(0x3DA);
    ports.out8(0x3C0, 0x03);  // index
    ports.out8(0x3C0, 0x2A);  // data
    EXPECT_EQ(vga.attribute(3), 0x2A);
    ports.out8(0x3C0, 0x04);  // index again after the pair
    (void)ports.in8(0x3DA);   // a status read: the next write is an index
    // Without the status read this 05h would be the data for register 4, which the last check
    // rules out.
    ports.out8(0x3C0, 0x05);
    ports.out8(0x3C0, 0x15);
    EXPECT_EQ(vga.attribute(5), 0x15);
    EXPECT_NE(vga.attribute(4), 0x05);
}

TEST_F(VgaTest, ReadModeOneComparesColours) {
    // Bits 0 to 3 are set in planes 0 and 1 and so have colour 3; bits 4 to 7 are set in plane 0
    // alone and have colour 1. The read returns a 1 for each matching pixel, hence 0Fh.
    vga.plane(0)[0] = 0xFF, vga.plane(1)[0] = 0x0F, vga.plane(2)[0] = 0x00, vga.plane(3)[0] = 0x00;
    gc(gc::kMode, 0x08);
    gc(gc::kColorCompare, 0x03);  // pixels of colour 3
    // All four planes take part in the comparison.
    gc(gc::kColorDontCare, 0x0F);
    EXPECT_EQ(memory.read8(0xA0000), 0x0F);
}

TEST_F(VgaTest, ChainFourSpreadsBytesOverThePlanes) {
    // No register is written after this call, so the chained layout has to come from the reset
    // itself.
    vga.reset_registers(true);
    for (uint8_t i = 0; i < 8; ++i) memory.write8(0xA0000 + i, uint8_t(0x40 + i));
    // The low two address bits choose the plane: offset 4 goes to plane 0 and offset 7 to plane 3,
    // each found at that same offset within its plane.
    EXPECT_EQ(vga.plane(0)[4], 0x44);
    EXPECT_EQ(vga.plane(3)[7], 0x47);
    EXPECT_EQ(memory.read8(0xA0006), 0x46);
}

}  // namespace
}  // namespace platform::video
