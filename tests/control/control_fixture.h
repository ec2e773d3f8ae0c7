// A machine with the procedure table and the control area on recording
// streams; the raw terminate throws instead of ending a DOS process.
#pragma once

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "control/control.h"
#include "io/fake_handles.h"
#include "linker/procedure_table.h"

namespace control::testing {

struct ProcessEnded : std::runtime_error {
    ProcessEnded() : std::runtime_error("process ended") {}
};

constexpr uint16_t kStubSeg = 0x0610;
constexpr uint16_t kDataSeg = 0x0640;
constexpr uint16_t kProgSeg = 0x1000;
constexpr uint16_t kStackSeg = 0x2000;
constexpr uint16_t kLineCell = 0x0080;
constexpr uint16_t kPidRegister = 0x0090;

class ControlTest : public ::testing::Test {
protected:
    ControlTest()
        : streams(handles),
          control(m, streams, [this] { ++ended; throw ProcessEnded(); }),
          table(m, {0, kDataSeg}, kStubSeg, control.errors) {
        handles.devices[1] = handles.devices[2] = true;
        control.define_procedures(table);
        m.cpu().set(platform::cpu::SS, kStackSeg);
        m.cpu().set(platform::cpu::SP, 0xFFF0);
    }

    void set_line(int16_t line) { m.memory().write16(kProgSeg, kLineCell, uint16_t(line)); }
    void register_program(int16_t line) {
        control.lifecycle.initialise({kPidRegister, kProgSeg}, {kLineCell, kProgSeg});
        set_line(line);
    }
    // Calls a standard procedure's stub as a far call would reach it, with
    // `words` pushed as its parameter block (the first one highest).
    void call(const char* name, std::initializer_list<uint16_t> words = {}) {
        auto& cpu = m.cpu();
        for (uint16_t w : words) cpu.push16(w);
        cpu.push16(0x1234);  // return CS
        cpu.push16(0x0056);  // return IP
        const platform::FarPtr at = table.entry(name);
        cpu.set(platform::cpu::CS, at.seg);
        cpu.set_ip(uint16_t(at.off + 4));
        m.host_calls().call(m.memory().read16(at.seg, uint16_t(at.off + 2)));
    }

    platform::Machine m;
    io::testing::FakeHandles handles;
    io::StandardStreams streams;
    int ended = 0;
    Control control;
    linker::ProcedureTable table;
};

}  // namespace control::testing
