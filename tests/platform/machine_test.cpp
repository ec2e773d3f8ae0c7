// The machine's host calls, stubs, vector table and run loop, driven by
// small 8086 fragments placed in memory by hand.
#include "platform/machine.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <stdexcept>

namespace platform {
namespace {

using cpu::AX;
using cpu::BX;
using cpu::CS;
using cpu::SP;
using cpu::SS;

constexpr uint16_t kCode = 0x1000;
constexpr uint16_t kStack = 0x2000;

class MachineTest : public ::testing::Test {
protected:
    MachineTest() {
        m.cpu().set(SS, kStack);
        m.cpu().set(SP, 0xFFFE);
        m.cpu().set(CS, kCode);
        m.cpu().set_ip(0);
    }
    void code(uint16_t off, std::initializer_list<uint8_t> bytes) {
        for (uint8_t b : bytes) m.memory().write8(kCode, off++, b);
    }
    Machine m;
};

TEST_F(MachineTest, StubBytesAreHostCallThenReturn) {
    m.write_stub(0x3000, 0x10, 0x1234, StubReturn::Interrupt);
    const uint8_t want[] = {0xFE, 0x38, 0x34, 0x12, 0xCF};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(m.memory().read8(0x3000, uint16_t(0x10 + i)), want[i]);
}

TEST_F(MachineTest, HostCallRunsRoutineWithIpBehindItsBytes) {
    uint16_t seen_ip = 0;
    uint16_t n = m.host_calls().add("probe", [&] {
        seen_ip = m.cpu().ip();
        m.cpu().set(AX, 0x4242);
    });
    code(0, {0xFE, 0x38, uint8_t(n), uint8_t(n >> 8), 0xF4});  // host call; HLT
    EXPECT_EQ(m.run(100), cpu::StopReason::Halted);
    EXPECT_EQ(seen_ip, 4);
    EXPECT_EQ(m.cpu().ax(), 0x4242);
}

TEST_F(MachineTest, FarCallIntoProcedureStubReturnsToCaller) {
    int calls = 0;
    m.add_stub(0x3000, 0, "proc", [&] { ++calls; }, StubReturn::Far);
    // CALL FAR 3000:0000; MOV BX,7; HLT
    code(0, {0x9A, 0x00, 0x00, 0x00, 0x30, 0xBB, 0x07, 0x00, 0xF4});
    EXPECT_EQ(m.run(100), cpu::StopReason::Halted);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(m.cpu().bx(), 7);
    EXPECT_EQ(m.cpu().sp(), 0xFFFE);
}

TEST_F(MachineTest, InterruptGoesThroughTheVectorTable) {
    int calls = 0;
    m.add_stub(0x3000, 0x20, "int 21h", [&] { ++calls; }, StubReturn::Interrupt);
    m.set_vector(0x21, FarPtr{0x20, 0x3000});
    EXPECT_EQ(m.vector(0x21), (FarPtr{0x20, 0x3000}));
    code(0, {0xCD, 0x21, 0xCD, 0x21, 0xF4});  // INT 21h twice; HLT
    m.run(100);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(m.cpu().sp(), 0xFFFE);
    EXPECT_EQ(m.cpu().ip(), 5);
}

TEST_F(MachineTest, ReplacedVectorIsHonoured) {
    int first = 0, second = 0;
    m.add_stub(0x3000, 0x00, "a", [&] { ++first; }, StubReturn::Interrupt);
    m.add_stub(0x3000, 0x10, "b", [&] { ++second; }, StubReturn::Interrupt);
    m.set_vector(0x60, FarPtr{0x00, 0x3000});
    // INT 60h; then point vector 60h at the second stub from 8086 code
    // (MOV WORD [0:180h],10h through ES=0); INT 60h; HLT.
    code(0, {0xCD, 0x60, 0x31, 0xC0, 0x8E, 0xC0, 0x26, 0xC7, 0x06, 0x80, 0x01, 0x10, 0x00,
             0xCD, 0x60, 0xF4});
    m.run(100);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
}

TEST_F(MachineTest, StopRequestEndsOneRunLevel) {
    // The outer routine runs a nested 8086 routine through call_far, whose
    // own host call stops only the inner run.
    int inner = 0;
    m.add_stub(0x3000, 0x00, "inner", [&] { ++inner; }, StubReturn::Far);
    uint16_t outer = m.host_calls().add("outer", [&] { m.call_far(FarPtr{0x00, 0x3000}); });
    code(0, {0xFE, 0x38, uint8_t(outer), uint8_t(outer >> 8), 0xBB, 0x01, 0x00, 0xF4});
    EXPECT_EQ(m.run(100), cpu::StopReason::Halted);
    EXPECT_EQ(inner, 1);
    EXPECT_EQ(m.cpu().bx(), 1);  // the outer program went on after the nested call
    EXPECT_EQ(m.cpu().sp(), 0xFFFE);
}

TEST_F(MachineTest, CallInterruptRunsTheVectorsHandlerToItsIret) {
    // The handler (PUSHF, POP BX, MOV AX,1234h, IRET) sees IF cleared, as
    // after an INT; the caller gets its flags and stack back.
    for (uint16_t i = 0; const uint8_t b : {0x9C, 0x5B, 0xB8, 0x34, 0x12, 0xCF})
        m.memory().write8(0x3000, uint16_t(0x20 + i++), b);
    m.set_vector(0x61, {0x20, 0x3000});
    uint16_t flags_after = 0, sp_after = 0;
    const uint16_t outer = m.host_calls().add("outer", [&] {
        m.cpu().set_flag(cpu::IF, true);
        m.call_interrupt(0x61);
        flags_after = m.cpu().flags();
        sp_after = m.cpu().sp();
    });
    code(0, {0xFE, 0x38, uint8_t(outer), uint8_t(outer >> 8), 0xF4});
    EXPECT_EQ(m.run(100), cpu::StopReason::Halted);
    EXPECT_EQ(m.cpu().ax(), 0x1234);
    EXPECT_EQ(m.cpu().bx() & cpu::IF, 0);
    EXPECT_NE(flags_after & cpu::IF, 0);
    EXPECT_EQ(sp_after, 0xFFFE);
}

TEST_F(MachineTest, ExceptionFromHostRoutinePassesOutOfRun) {
    uint16_t n = m.host_calls().add("throws", [] { throw std::runtime_error("ended"); });
    code(0, {0xFE, 0x38, uint8_t(n), uint8_t(n >> 8), 0xF4});
    EXPECT_THROW(m.run(100), std::runtime_error);
    // The machine can run again from a new CS:IP.
    code(0x10, {0xBB, 0x09, 0x00, 0xF4});
    m.cpu().set_ip(0x10);
    EXPECT_EQ(m.run(100), cpu::StopReason::Halted);
    EXPECT_EQ(m.cpu().bx(), 9);
}

TEST_F(MachineTest, UnknownHostCallIsReported) {
    code(0, {0xFE, 0x38, 0xFF, 0xFF, 0xF4});
    EXPECT_THROW(m.run(100), UnknownHostCall);
}

TEST_F(MachineTest, BudgetLimitsARun) {
    code(0, {0xEB, 0xFE});  // JMP $
    EXPECT_EQ(m.run(1000), cpu::StopReason::Budget);
    EXPECT_GE(m.cpu().instructions(), 1000u);
}

}  // namespace
}  // namespace platform
