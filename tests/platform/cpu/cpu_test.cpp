// The CPU's interface beyond single instructions: the flag word built from
// its parts, host calls, the run loop's stop, halt and budget, and the
// single-step trap.
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/cpu/cpu_fixture.h"

namespace platform::cpu {
namespace {

using testing::CpuFixture;
using CpuFlags = testing::CoreTest;
using CpuHostCall = testing::CoreTest;
using CpuRun = testing::CoreTest;
using CpuTrap = testing::CoreTest;
using testing::kCodeSeg;
using testing::kStackSeg;

TEST_P(CpuFlags, EveryFlagWordReadsBackAsThe8086HasIt) {
    CpuFixture f(GetParam());
    for (uint32_t v = 0; v <= 0xFFFF; ++v) {
        f.cpu.set_flags(uint16_t(v));
        ASSERT_EQ(f.cpu.flags(), uint16_t((v & kFlagsDefined) | kFlagsFixedOn)) << std::hex << v;
    }
}

TEST_P(CpuFlags, PushfPopfAndLahfKeepTheFlags) {
    CpuFixture f(GetParam());
    // PUSHF; POP DX; PUSH BX; POPF; LAHF
    f.code({0x9C, 0x5A, 0x53, 0x9D, 0x9F});
    f.cpu.set_flags(CF | ZF | SF | OF);
    f.cpu.set(BX, 0x0CD5);  // DF IF OF SF ZF AF PF CF, TF clear
    for (int i = 0; i < 5; ++i) f.cpu.step();
    EXPECT_EQ(f.cpu.dx(), 0xF8C3);  // the pushed word with the fixed bits
    EXPECT_EQ(f.cpu.flags(), 0xFCD7);
    EXPECT_EQ(f.cpu.ah(), 0xD7);  // LAHF: SF ZF AF PF CF and bit 1
}

TEST_P(CpuHostCall, CallsTheRoutineWithIpBehindItsFourBytes) {
    CpuFixture f(GetParam());
    uint16_t seen_ip = 0;
    f.host_calls.add("zero", [] {});
    const uint16_t n = f.host_calls.add("probe", [&] {
        seen_ip = f.cpu.ip();
        f.cpu.set(AX, 0x1234);
    });
    f.code({0xFE, 0x38, uint8_t(n), uint8_t(n >> 8), 0xF4});
    EXPECT_EQ(f.cpu.run(10), StopReason::Halted);
    EXPECT_EQ(seen_ip, 4);
    EXPECT_EQ(f.cpu.ax(), 0x1234);
}

TEST_P(CpuHostCall, RoutineMayMoveCsIpAndStopTheRun) {
    CpuFixture f(GetParam());
    const uint16_t n = f.host_calls.add("jump", [&] {
        f.cpu.set(CS, 0x2000);
        f.cpu.set_ip(0x10);
        f.cpu.request_stop();
    });
    f.code({0xFE, 0x38, uint8_t(n), uint8_t(n >> 8)});
    EXPECT_EQ(f.cpu.run(), StopReason::Requested);
    EXPECT_EQ(f.cpu.cs(), 0x2000);
    EXPECT_EQ(f.cpu.ip(), 0x10);
}

TEST_P(CpuHostCall, OtherFeForms) {
    // FE 3F is reg field 7 too, but not the host-call ModRM byte: it must
    // not call anything. FE 07 is INC BYTE [BX].
    CpuFixture f(GetParam());
    bool called = false;
    f.host_calls.add("never", [&] { called = true; });
    f.code({0xFE, 0x3F, 0xFE, 0x07, 0xF4});
    f.cpu.set(DS, 0x3000);
    f.cpu.set(BX, 0x10);
    f.poke(0x3000, 0x10, {0x41});
    EXPECT_EQ(f.cpu.run(10), StopReason::Halted);
    EXPECT_FALSE(called);
    EXPECT_EQ(f.peek(0x3000, 0x10), 0x42);
    EXPECT_EQ(f.cpu.ip(), 5);
}

TEST_P(CpuHostCall, ExceptionLeavesAStateThatRunsOn) {
    CpuFixture f(GetParam());
    const uint16_t n = f.host_calls.add("throws", [] { throw std::runtime_error("ended"); });
    f.code({0xFE, 0x38, uint8_t(n), uint8_t(n >> 8)});
    f.code({0x26, 0xA0, 0x00, 0x00, 0xF4}, 0x20);  // MOV AL, ES:[0]; HLT
    EXPECT_THROW(f.cpu.run(), std::runtime_error);
    EXPECT_EQ(f.cpu.ip(), 4);
    EXPECT_EQ(f.cpu.instructions(), 1u);
    f.cpu.set(ES, 0x3000);
    f.poke(0x3000, 0, {0x99});
    f.cpu.set_ip(0x20);
    EXPECT_EQ(f.cpu.run(), StopReason::Halted);
    EXPECT_EQ(f.cpu.al(), 0x99);
}

TEST_P(CpuRun, HaltBudgetAndResume) {
    CpuFixture f(GetParam());
    f.code({0x40, 0xF4, 0x40, 0xEB, 0xFE});  // INC AX; HLT; INC AX; JMP $
    EXPECT_EQ(f.cpu.run(), StopReason::Halted);
    EXPECT_TRUE(f.cpu.halted());
    EXPECT_EQ(f.cpu.ip(), 2);
    EXPECT_EQ(f.cpu.run(100), StopReason::Budget);  // resumes behind HLT
    EXPECT_EQ(f.cpu.ax(), 2);
    EXPECT_EQ(f.cpu.instructions(), 102u);
}

TEST_P(CpuRun, EachRunConsumesOneStopRequest) {
    CpuFixture f(GetParam());
    f.code({0x40, 0x40, 0x40, 0xF4});
    f.cpu.request_stop();
    EXPECT_EQ(f.cpu.run(), StopReason::Requested);  // after one instruction
    EXPECT_EQ(f.cpu.ax(), 1);
    EXPECT_EQ(f.cpu.run(), StopReason::Halted);
    EXPECT_EQ(f.cpu.ax(), 3);
}

TEST_P(CpuTrap, SingleStepTrapFollowsTheInstructionAfterTfIsSet) {
    CpuFixture f(GetParam());
    // Vector 1 -> 2000:0000, where HLT waits.
    f.poke(0, 4, {0x00, 0x00, 0x00, 0x20});
    f.poke(0x2000, 0, {0xF4});
    // PUSH AX (flags with TF); POPF; INC BX; INC BX
    f.code({0x50, 0x9D, 0x43, 0x43});
    f.cpu.set(AX, TF | kFlagsFixedOn);
    EXPECT_EQ(f.cpu.run(), StopReason::Halted);
    EXPECT_EQ(f.cpu.bx(), 1);  // the trap came after the first INC BX only
    EXPECT_EQ(f.cpu.cs(), 0x2000);
    EXPECT_FALSE(f.cpu.flag(TF));
    // The trap frame: return address 1000:0003 and the flags with TF.
    const uint16_t sp = f.cpu.sp();
    EXPECT_EQ(f.memory->read16(kStackSeg, sp), 3);
    EXPECT_EQ(f.memory->read16(kStackSeg, uint16_t(sp + 2)), kCodeSeg);
    EXPECT_TRUE(f.memory->read16(kStackSeg, uint16_t(sp + 4)) & TF);
}

TEST_P(CpuTrap, IretBackIntoTrappedCodeStepsAgain) {
    CpuFixture f(GetParam());
    // Vector 1 -> 2000:0000: INC CX; IRET. The program: POPF (TF on), then
    // three INC BX and HLT; every instruction after POPF is trapped once.
    f.poke(0, 4, {0x00, 0x00, 0x00, 0x20});
    f.poke(0x2000, 0, {0x41, 0xCF});
    f.code({0x9D, 0x43, 0x43, 0x43, 0xF4});
    f.cpu.push16(TF | kFlagsFixedOn);
    EXPECT_EQ(f.cpu.run(1000), StopReason::Halted);
    EXPECT_EQ(f.cpu.bx(), 3);
    EXPECT_EQ(f.cpu.cx(), 3);  // a trap after each INC BX; HLT ends the run first
}

CPU_TESTS_ON_BOTH_CORES(CpuFlags);
CPU_TESTS_ON_BOTH_CORES(CpuHostCall);
CPU_TESTS_ON_BOTH_CORES(CpuRun);
CPU_TESTS_ON_BOTH_CORES(CpuTrap);

}  // namespace
}  // namespace platform::cpu
