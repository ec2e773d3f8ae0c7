// The timer tick: no interrupt while nobody listens, INT 8 and 1Ch while a
// program has hooked 1Ch.
#include <gtest/gtest.h>

#include <vector>

#include "bios_fixture.h"

namespace platform::bios {
namespace {

// With interrupts enabled, waits until the BIOS tick count has moved on by
// three, then halts.
const std::vector<uint8_t> kWaitThreeTicks = {
    0xFB,                          // sti
    0xB8, 0x40, 0x00,              // mov ax, 40h
    0x8E, 0xC0,                    // mov es, ax
    0x26, 0x8B, 0x1E, 0x6C, 0x00,  // mov bx, [es:6Ch]
    0x26, 0xA1, 0x6C, 0x00,        // wait: mov ax, [es:6Ch]
    0x29, 0xD8,                    // sub ax, bx
    0x3D, 0x03, 0x00,              // cmp ax, 3
    0x72, 0xF5,                    // jb wait
    0xF4,                          // hlt
};
// The same with a handler for 1Ch at 1000:0100 that counts at 1000:0200:
// waits until it has run twice (or, failing that, 40 ticks went by).
const std::vector<uint8_t> kWaitTwoUserTicks = {
    0xFB,                                // sti
    0xB8, 0x40, 0x00,                    // mov ax, 40h
    0x8E, 0xC0,                          // mov es, ax
    0x26, 0x8B, 0x1E, 0x6C, 0x00,        // mov bx, [es:6Ch]
    0x26, 0xA1, 0x6C, 0x00,              // wait: mov ax, [es:6Ch]
    0x29, 0xD8,                          // sub ax, bx
    0x3D, 0x28, 0x00,                    // cmp ax, 40
    0x73, 0x08,                          // jae done
    0x2E, 0x83, 0x3E, 0x00, 0x02, 0x02,  // cmp word [cs:200h], 2
    0x72, 0xED,                          // jb wait
    0xF4,                                // done: hlt
};
const std::vector<uint8_t> kCountingHandler = {0x2E, 0xFF, 0x06, 0x00, 0x02, 0xCF};  // inc word [cs:200h]; iret

// Runs `code` with a sentinel below the stack; true if it is untouched
// (no interrupt pushed its return address there).
bool run_untouched(BiosFixture& f, const std::vector<uint8_t>& code) {
    Memory& m = f.memory();
    m.write_block(linear(0x1000, 0), code.data(), code.size());
    m.write_block(linear(0x1000, 0x100), kCountingHandler.data(), kCountingHandler.size());
    m.write16(0x1000, 0x200, 0);
    cpu::Cpu& c = f.cpu();
    c.set(cpu::CS, 0x1000);
    c.set_ip(0);
    c.set(cpu::SS, 0x2000);
    c.set(cpu::SP, 0xFFF0);
    for (uint16_t at = 0xFFE0; at < 0xFFF0; at += 2) m.write16(0x2000, at, 0xAAAA);
    EXPECT_EQ(f.machine.run(), cpu::StopReason::Halted);
    bool untouched = true;
    for (uint16_t at = 0xFFE0; at < 0xFFF0; at += 2) untouched = untouched && m.read16(0x2000, at) == 0xAAAA;
    return untouched;
}

TEST(Timer, NoInterruptWhileNobodyHasHookedIt) {
    BiosFixture f;
    EXPECT_TRUE(run_untouched(f, kWaitThreeTicks));  // the tick count moved on all the same
}

TEST(Timer, HookedUserTickRunsAsTheCountMovesOn) {
    BiosFixture f;
    const FarPtr bios_tick = f.machine.vector(0x1C);
    EXPECT_EQ(f.memory().read8(bios_tick.seg, bios_tick.off), 0xCF);  // the default 1Ch is an IRET
    f.machine.set_vector(0x1C, {0x0100, 0x1000});
    EXPECT_FALSE(run_untouched(f, kWaitTwoUserTicks));
    EXPECT_EQ(f.memory().read16(0x1000, 0x200), 2);
    const uint16_t moved = uint16_t(f.bios.data().word(bda::kTicks) - f.cpu().bx());
    EXPECT_GE(moved, 1);   // the handler of INT 8 keeps the count up to date
    EXPECT_LT(moved, 40);  // and the two ticks came well before 40 had passed
    EXPECT_EQ(f.cpu().sp(), 0xFFF0);  // every interrupt returned
}

TEST(Timer, NoVectorIsLeftAtZero) {
    BiosFixture f;
    for (unsigned n = 0; n < 256; ++n) EXPECT_NE(f.machine.vector(uint8_t(n)), (FarPtr{0, 0})) << n;
}

}  // namespace
}  // namespace platform::bios
