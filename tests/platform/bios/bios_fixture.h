// A machine with the BIOS installed (stream front end, no host input), and
// a way to raise an interrupt from 8086 code with chosen registers.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

#include "platform/bios/bios.h"
#include "platform/machine.h"

namespace platform::bios {

inline BiosSettings quiet_settings(video::Adapter adapter = video::Adapter::Vga) {
    BiosSettings s;
    s.adapter = adapter;
    s.in_fd = -1;
    s.out_fd = -1;
    s.err_fd = -1;
    return s;
}

class BiosFixture {
public:
    explicit BiosFixture(BiosSettings settings = quiet_settings()) : bios(machine, std::move(settings)) {
        bios.install();
    }

    // Runs INT n; HLT at 1000:0000 with the given registers set first.
    void raise(uint8_t n, std::initializer_list<std::pair<cpu::Reg16, uint16_t>> regs) {
        cpu::Cpu& c = machine.cpu();
        c.set(cpu::SS, 0x2000);
        c.set(cpu::SP, 0xFFFE);
        c.set(cpu::CS, 0x1000);
        c.set(cpu::DS, 0x1000);
        c.set(cpu::ES, 0x1000);
        c.set_ip(0);
        c.clear_halt();
        for (auto [r, v] : regs) c.set(r, v);
        machine.memory().write8(0x1000, 0, 0xCD);
        machine.memory().write8(0x1000, 1, n);
        machine.memory().write8(0x1000, 2, 0xF4);
        ASSERT_EQ(machine.run(1000), cpu::StopReason::Halted);
    }
    cpu::Cpu& cpu() { return machine.cpu(); }
    Memory& memory() { return machine.memory(); }
    DataArea& bda() { return bios.data(); }

    Machine machine;
    Bios bios;
};

}  // namespace platform::bios
