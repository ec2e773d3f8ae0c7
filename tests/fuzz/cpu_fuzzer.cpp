// The 8086 on random bytes: the input is loaded at 1000:0000 (and the
// same bytes at 0000:0000, where a jump through an empty vector leads) and
// run for at most 5000 instructions. Whatever the bytes, the CPU may stop
// only by halting, by its budget, or at a host call nobody registered.
#include <algorithm>
#include <cstdint>
#include <memory>

#include "platform/machine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto machine = std::make_unique<platform::Machine>();  // a fresh machine: the same input, the same run
    platform::Machine& m = *machine;
    platform::Memory& memory = m.memory();
    const size_t n = std::min<size_t>(size, 0x10000);
    memory.write_block(platform::linear(0x1000, 0), data, uint32_t(n));
    memory.write_block(0, data, uint32_t(std::min<size_t>(n, 0x400)));
    auto& cpu = m.cpu();
    cpu.set(platform::cpu::CS, 0x1000);
    cpu.set_ip(0);
    cpu.set(platform::cpu::DS, 0x1000);
    cpu.set(platform::cpu::ES, 0x3000);
    cpu.set(platform::cpu::SS, 0x2000);
    cpu.set(platform::cpu::SP, 0xFFFE);
    try {
        m.run(5000);
    } catch (const platform::UnknownHostCall&) {
        // an FE 38 host call that nothing answers
    }
    return 0;
}
