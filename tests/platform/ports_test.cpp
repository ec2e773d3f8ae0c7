#include "platform/ports.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace platform {
namespace {

struct Latch : PortDevice {
    uint8_t in8(uint16_t port) override { return uint8_t(port); }
    void out8(uint16_t port, uint8_t v) override { writes.emplace_back(port, v); }
    std::vector<std::pair<uint16_t, uint8_t>> writes;
};

TEST(PortBus, UnclaimedPortsReadFFAndIgnoreWrites) {
    PortBus bus;
    EXPECT_EQ(bus.in8(0x3C4), 0xFF);
    EXPECT_EQ(bus.in16(0x3C4), 0xFFFF);
    bus.out8(0x3C4, 1);  // no device, no effect
}

TEST(PortBus, WordWriteIsIndexThenValue) {
    PortBus bus;
    Latch seq;
    bus.attach_range(0x3C4, 0x3C5, &seq);
    bus.out16(0x3C4, 0x0F02);  // map mask register (2) := 0Fh
    ASSERT_EQ(seq.writes.size(), 2u);
    EXPECT_EQ(seq.writes[0], (std::pair<uint16_t, uint8_t>{0x3C4, 0x02}));
    EXPECT_EQ(seq.writes[1], (std::pair<uint16_t, uint8_t>{0x3C5, 0x0F}));
    // The low byte comes from port 3C4h and the high byte from 3C5h, so C4h and C5h join as C5C4h.
    EXPECT_EQ(bus.in16(0x3C4), 0xC5C4);
}

}  // namespace
}  // namespace platform
