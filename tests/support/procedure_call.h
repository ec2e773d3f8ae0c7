// Entering a standard procedure's stub as a far call from compiled code
// reaches it: the caller's parameter block is already on the emulated
// stack; the far return address 1234:0056 goes below it, CS:IP points past
// the stub's host-call bytes (as the CPU leaves them), the routine runs, and
// the stub's RETF takes the return address off again. A routine that ends
// the program throws out of here and leaves SS:SP where it was then.
#pragma once

#include "platform/machine.h"

namespace test_support {

constexpr uint16_t kReturnSegment = 0x1234;
constexpr uint16_t kReturnOffset = 0x0056;

inline void call_stub(platform::Machine& m, platform::FarPtr stub) {
    auto& cpu = m.cpu();
    cpu.push16(kReturnSegment);
    cpu.push16(kReturnOffset);
    cpu.set(platform::cpu::CS, stub.seg);
    cpu.set_ip(uint16_t(stub.off + 4));
    m.host_calls().call(m.memory().read16(stub.seg, uint16_t(stub.off + 2)));
    cpu.set(platform::cpu::SP, uint16_t(cpu.sp() + 4));  // the RETF
}

}  // namespace test_support
