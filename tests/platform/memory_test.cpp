/*
 * Checks how segment:offset pairs become linear addresses, how words and far pointers are laid out
 * in bytes, and how a mapped device takes reads and writes away from RAM.
 */
#include "platform/memory.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(Memory, LinearAddressWrapsAtOneMegabyte) {
    EXPECT_EQ(linear(0xFFFF, 0x0010), 0x00000u);
    // FFFF0h + FFFFh is 10FFEFh; dropping the bit above the 20-bit address leaves 0FFEFh.
    EXPECT_EQ(linear(0xFFFF, 0xFFFF), 0x0FFEFu);
    EXPECT_EQ(linear(0x1234, 0x5678), 0x179B8u);
}

TEST(Memory, WordAtOffsetFFFFWrapsInsideTheSegment) {
    Memory m;
    m.write16(0x2000, 0xFFFF, 0xBEEF);
    EXPECT_EQ(m.read8(linear(0x2000, 0xFFFF)), 0xEF);
    EXPECT_EQ(m.read8(linear(0x2000, 0x0000)), 0xBE);
    // 3000:0000 is linear 30000h, right behind 2FFFFh, where the low byte EFh went.
    EXPECT_EQ(m.read8(linear(0x3000, 0x0000)), 0x00);  // not the next linear byte
    EXPECT_EQ(m.read16(0x2000, 0xFFFF), 0xBEEF);
}

TEST(Memory, FarPointersAreOffsetThenSegment) {
    Memory m;
    m.write_far(0, 0x60, FarPtr{0x000A, 0x1234});
    EXPECT_EQ(m.read16(0, 0x60), 0x000A);
    EXPECT_EQ(m.read16(0, 0x62), 0x1234);
    EXPECT_EQ(m.read_far(0, 0x60), (FarPtr{0x000A, 0x1234}));
}

struct RecordingDevice : MemoryDevice {
    uint8_t read(uint32_t a) override { return uint8_t(a); }
    void write(uint32_t a, uint8_t v) override { last = a, value = v; }
    uint32_t last = 0;
    uint8_t value = 0;
};

TEST(Memory, DeviceWindowTakesItsRangeOnly) {
    Memory m;
    RecordingDevice d;
    m.map_device(0xA0000, 0xB0000, &d);
    m.write8(0xA1234, 0x5A);
    EXPECT_EQ(d.last, 0xA1234u);
    EXPECT_EQ(d.value, 0x5A);
    // The device answers with the low byte of the address, so FFh here can't come from RAM that
    // was never written.
    EXPECT_EQ(m.read8(0xA00FF), 0xFF);
    EXPECT_EQ(m.ram()[0xA1234], 0);  // the write did not reach RAM
    m.write8(0xB8000, 0x41);         // above the window: plain RAM
    EXPECT_EQ(m.ram()[0xB8000], 0x41);
    EXPECT_EQ(m.read8(0xB8000), 0x41);
}

}  // namespace
}  // namespace platform
