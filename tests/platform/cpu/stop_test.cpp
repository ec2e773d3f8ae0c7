// Stop requests from the devices the CPU talks to: a memory window or a
// port that asks the run to stop ends it behind the instruction that
// touched it, while register-only instructions run on.
#include <gtest/gtest.h>

#include <vector>

#include "platform/cpu/cpu_fixture.h"

namespace platform::cpu {
namespace {

using testing::CpuFixture;
using CpuStop = testing::CoreTest;
using testing::kCodeSeg;

constexpr uint16_t kDeviceSeg = 0xA000;

// Answers memory reads with 5Ah and port reads with 77h; every access asks
// the CPU to stop.
class StoppingDevice : public MemoryDevice, public PortDevice {
public:
    explicit StoppingDevice(Cpu& cpu) : cpu_(cpu) {}
    uint8_t read(uint32_t) override { return stop(0x5A); }
    void write(uint32_t, uint8_t) override { stop(0); }
    uint8_t in8(uint16_t) override { return stop(0x77); }
    void out8(uint16_t, uint8_t) override { stop(0); }

private:
    uint8_t stop(uint8_t value) {
        cpu_.request_stop();
        return value;
    }
    Cpu& cpu_;
};

TEST_P(CpuStop, ADeviceStopsTheRunBehindTheInstructionThatTouchedIt) {
    // Each program begins with register-only work (INC AX; XCHG AX, BX;
    // INC CX), then the device access, then INC DX twice and HLT. The run
    // must come back behind the access: DX still 0, IP at the first INC DX.
    struct Case {
        const char* name;
        std::vector<uint8_t> access;
        uint8_t al_after;
    };
    const Case cases[] = {
        {"MOV AL, ES:[0]", {0x26, 0xA0, 0x00, 0x00}, 0x5A},
        {"ADD ES:[0], AL", {0x26, 0x00, 0x06, 0x00, 0x00}, 0x00},
        {"MOV BYTE ES:[0], 1", {0x26, 0xC6, 0x06, 0x00, 0x00, 0x01}, 0x00},
        {"IN AL, 60h", {0xE4, 0x60}, 0x77},
        {"OUT 61h, AL", {0xE6, 0x61}, 0x00},
    };
    for (const Case& c : cases) {
        CpuFixture f(GetParam());
        StoppingDevice device(f.cpu);
        f.memory->map_device(linear(kDeviceSeg, 0), linear(kDeviceSeg, 0x100), &device);
        f.ports.attach_range(0x60, 0x61, &device);
        f.cpu.set(ES, kDeviceSeg);
        f.code({0x40, 0x93, 0x41});
        uint16_t off = 3;
        for (uint8_t b : c.access) f.poke(kCodeSeg, off++, {b});
        const uint16_t behind = off;
        f.code({0x42, 0x42, 0xF4}, off);
        EXPECT_EQ(f.cpu.run(), StopReason::Requested) << c.name;
        EXPECT_EQ(f.cpu.ip(), behind) << c.name;
        EXPECT_EQ(f.cpu.dx(), 0) << c.name;
        EXPECT_EQ(f.cpu.bx(), 1) << c.name;
        EXPECT_EQ(f.cpu.cx(), 1) << c.name;
        EXPECT_EQ(f.cpu.al(), c.al_after) << c.name;
        EXPECT_EQ(f.cpu.instructions(), 4u) << c.name;
        EXPECT_EQ(f.cpu.run(), StopReason::Halted) << c.name;
        EXPECT_EQ(f.cpu.dx(), 2) << c.name;
    }
}

CPU_TESTS_ON_BOTH_CORES(CpuStop);

}  // namespace
}  // namespace platform::cpu
