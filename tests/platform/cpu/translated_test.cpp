// What the translating core must get right beyond single instructions, on
// both cores: a host routine that rewrites the code behind its own call
// site or runs 8086 code itself (a nested run), and code rewritten between
// two runs.
#include <gtest/gtest.h>

#include "platform/cpu/cpu_fixture.h"

namespace platform::cpu {
namespace {

using testing::CpuFixture;
using testing::kCodeSeg;
using CpuTranslated = testing::CoreTest;

constexpr uint16_t kOtherSeg = 0x2000;

TEST_P(CpuTranslated, HostRoutineRewritesTheCodeBehindItsCall) {
    // INC AX; host call; MOV BX, 1; HLT. The routine turns MOV BX, 1 into
    // MOV BX, 2 before it runs.
    CpuFixture f(GetParam());
    const uint16_t n = f.host_calls.add("patch", [&] { f.poke(kCodeSeg, 6, {0x02}); });
    f.code({0x40, 0xFE, 0x38, uint8_t(n), uint8_t(n >> 8), 0xBB, 0x01, 0x00, 0xF4});
    for (int round = 0; round < 3; ++round) {
        f.code({0x01}, 6);
        f.cpu.set_ip(0);
        EXPECT_EQ(f.cpu.run(), StopReason::Halted);
        EXPECT_EQ(f.cpu.bx(), 2) << round;
    }
}

TEST_P(CpuTranslated, NestedRunInsideAHostCallComesBackToItsBlock) {
    // The routine runs INC CX; MOV BYTE [0008h], 03h (in the caller's code
    // segment, through DS); HLT at 2000:0000 and comes back: the caller's
    // MOV DX, 1 has become MOV DX, 3 meanwhile.
    CpuFixture f(GetParam());
    f.poke(kOtherSeg, 0, {0x41, 0xC6, 0x06, 0x08, 0x00, 0x03, 0xF4});
    const uint16_t n = f.host_calls.add("nested", [&] {
        const uint16_t cs = f.cpu.cs(), ip = f.cpu.ip();
        f.cpu.set(CS, kOtherSeg);
        f.cpu.set_ip(0);
        EXPECT_EQ(f.cpu.run(), StopReason::Halted);
        f.cpu.set(CS, cs);
        f.cpu.set_ip(ip);
    });
    f.cpu.set(DS, kCodeSeg);
    // INC AX; INC AX; host call; INC AX; MOV DX, 1; HLT
    f.code({0x40, 0x40, 0xFE, 0x38, uint8_t(n), uint8_t(n >> 8), 0x40, 0xBA, 0x01, 0x00, 0xF4});
    EXPECT_EQ(f.cpu.run(), StopReason::Halted);
    EXPECT_EQ(f.cpu.ax(), 3);
    EXPECT_EQ(f.cpu.cx(), 1);
    EXPECT_EQ(f.cpu.dx(), 3);
    // The nested run's instructions are counted by the run that ran them.
    EXPECT_EQ(f.cpu.instructions(), 6u);
}

TEST_P(CpuTranslated, CodeWrittenBetweenRunsIsRunAsWritten) {
    // The same loop (ADD AX, imm; LOOP; HLT) run again after its immediate
    // was written from outside, directly into RAM as a loader would.
    CpuFixture f(GetParam());
    f.code({0x05, 0x01, 0x00, 0xE2, 0xFB, 0xF4});
    for (uint8_t imm : {1, 5, 7}) {
        f.memory->ram()[linear(kCodeSeg, 1)] = imm;
        f.cpu.set(AX, 0);
        f.cpu.set(CX, 100);
        f.cpu.set_ip(0);
        EXPECT_EQ(f.cpu.run(), StopReason::Halted);
        EXPECT_EQ(f.cpu.ax(), 100 * imm);
    }
}

CPU_TESTS_ON_BOTH_CORES(CpuTranslated);

}  // namespace
}  // namespace platform::cpu
