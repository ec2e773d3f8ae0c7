// A machine with the BIOS installed (stream front end, no host input), a
// way to raise an interrupt from 8086 code with chosen registers, and one
// to run a test program on it without DOS.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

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
    // Runs a .COM program (a host path) without DOS: INT 20h halts it and
    // INT 21h returns at once.
    void run_bare(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        ASSERT_TRUE(in) << path;
        std::vector<char> code((std::istreambuf_iterator<char>(in)), {});
        memory().write_block(linear(0x1000, 0x100), code.data(), code.size());
        memory().write8(0x0050, 0, 0xF4);
        memory().write8(0x0050, 1, 0xCF);
        machine.set_vector(0x20, {0x0000, 0x0050});
        machine.set_vector(0x21, {0x0001, 0x0050});
        cpu::Cpu& c = cpu();
        for (cpu::SegReg s : {cpu::CS, cpu::DS, cpu::ES, cpu::SS}) c.set(s, 0x1000);
        c.set(cpu::SP, 0xFFFE);
        c.set_ip(0x100);
        ASSERT_EQ(machine.run(50'000'000), cpu::StopReason::Halted);
    }
    cpu::Cpu& cpu() { return machine.cpu(); }
    Memory& memory() { return machine.memory(); }
    DataArea& bda() { return bios.data(); }

    Machine machine;
    Bios bios;
};

}  // namespace platform::bios
