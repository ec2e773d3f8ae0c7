// Code fetch at its edges: instructions that wrap at the code segment's
// end, code just below a device window (the bytes behind an instruction
// must not be read from the device, the bytes inside it must), and code
// that rewrites the instruction that follows it.
#include <gtest/gtest.h>

#include <vector>

#include "platform/cpu/cpu_fixture.h"

namespace platform::cpu {
namespace {

using testing::CpuFixture;
using CpuFetch = testing::CoreTest;
using testing::kCodeSeg;

// A device window that serves fixed bytes and records every address read.
class RecordingDevice : public MemoryDevice {
public:
    explicit RecordingDevice(uint8_t fill) : fill_(fill) {}
    uint8_t read(uint32_t address) override {
        reads.push_back(address);
        return fill_;
    }
    void write(uint32_t, uint8_t) override {}
    std::vector<uint32_t> reads;

private:
    uint8_t fill_;
};

TEST_P(CpuFetch, InstructionsWrapAtTheCodeSegmentsEnd) {
    // Each case's code runs from `ip` across FFFFh into the bytes at 0000h,
    // where it ends with INC BX; HLT.
    struct Case {
        const char* name;
        uint16_t ip;
        std::vector<uint8_t> high, low;
        uint16_t ax, cx, halt_ip;
    };
    const Case cases[] = {
        {"add ax, imm16 across FFFFh", 0xFFFE, {0x05, 0x34}, {0x12, 0x43, 0xF4}, 0x1234, 0, 3},
        {"add ax, imm16 with its opcode at FFFFh", 0xFFFF, {0x05}, {0x34, 0x12, 0x43, 0xF4},
         0x1234, 0, 4},
        {"mov cx, imm16 at FFF9h, then a short jump", 0xFFF9, {0xB9, 0x78, 0x56, 0xEB, 0x02},
         {0x43, 0xF4}, 0, 0x5678, 2},
        {"mov cx, imm16 at FFFAh, then a short jump", 0xFFFA, {0xB9, 0x78, 0x56, 0xEB, 0x01},
         {0x43, 0xF4}, 0, 0x5678, 2},
        {"mov cx, imm16 at FFFDh ending at FFFFh", 0xFFFD, {0xB9, 0x78, 0x56}, {0x43, 0xF4}, 0,
         0x5678, 2},
        {"six-byte mov word [0100h], imm16 at FFFAh, read back by mov cx, [0100h]", 0xFFFA,
         {0xC7, 0x06, 0x00, 0x01, 0x78, 0x56}, {0x8B, 0x0E, 0x00, 0x01, 0x43, 0xF4}, 0, 0x5678, 6},
    };
    for (const Case& c : cases) {
        CpuFixture f(GetParam());
        uint16_t off = c.ip;
        for (uint8_t b : c.high) f.poke(kCodeSeg, off++, {b});
        for (size_t i = 0; i < c.low.size(); ++i) f.poke(kCodeSeg, uint16_t(i), {c.low[i]});
        f.cpu.set_ip(c.ip);
        EXPECT_EQ(f.cpu.run(10), StopReason::Halted) << c.name;
        EXPECT_EQ(f.cpu.ax(), c.ax) << c.name;
        EXPECT_EQ(f.cpu.bx(), 1) << c.name;
        EXPECT_EQ(f.cpu.cx(), c.cx) << c.name;
        EXPECT_EQ(f.cpu.ip(), c.halt_ip) << c.name;
    }
}

TEST_P(CpuFetch, CodeBelowADeviceWindowReadsOnlyItsOwnBytes) {
    // The window starts at 1000:0010h. INC AX at 0006h..000Eh and HLT at
    // 000Fh: no byte of the device may be read. Then MOV AX, imm16 at
    // 000Eh, whose high immediate byte is the device's first byte.
    CpuFixture f(GetParam());
    RecordingDevice device(0xC3);
    f.memory->map_device(linear(kCodeSeg, 0x10), linear(kCodeSeg, 0x20), &device);
    for (uint16_t off = 6; off < 0x0F; ++off) f.poke(kCodeSeg, off, {0x40});
    f.poke(kCodeSeg, 0x0F, {0xF4});
    f.cpu.set_ip(6);
    EXPECT_EQ(f.cpu.run(20), StopReason::Halted);
    EXPECT_EQ(f.cpu.ax(), 9);
    EXPECT_TRUE(device.reads.empty());

    f.code({0xB8, 0x99}, 0x0E);
    f.cpu.set_ip(0x0E);
    EXPECT_EQ(f.cpu.run(1), StopReason::Budget);
    EXPECT_EQ(f.cpu.ax(), 0xC399);
    EXPECT_EQ(f.cpu.ip(), 0x11);
    EXPECT_EQ(device.reads, std::vector<uint32_t>{linear(kCodeSeg, 0x10)});
}

TEST_P(CpuFetch, AnInstructionMayRewriteTheNextOne) {
    // MOV BYTE CS:[0007h], 05h turns the following MOV AL, 01h into MOV
    // AL, 05h just before it runs.
    CpuFixture f(GetParam());
    f.code({0x2E, 0xC6, 0x06, 0x07, 0x00, 0x05, 0xB0, 0x01, 0xF4});
    EXPECT_EQ(f.cpu.run(10), StopReason::Halted);
    EXPECT_EQ(f.cpu.al(), 0x05);
}

CPU_TESTS_ON_BOTH_CORES(CpuFetch);

}  // namespace
}  // namespace platform::cpu
