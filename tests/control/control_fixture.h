// A machine with the procedure table and the control area on recording
// streams; the raw terminate throws instead of ending a DOS process.
#pragma once

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "control/control.h"
#include "linker/procedure_table.h"
#include "support/procedure_call.h"
#include "support/recording_streams.h"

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
          table(m, {0, kDataSeg}, kStubSeg, control.run_time_error) {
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
        for (uint16_t w : words) m.cpu().push16(w);
        test_support::call_stub(m, table.entry(name));
    }

    platform::Machine m;
    test_support::FakeHandles handles;
    base::StandardStreams streams;
    int ended = 0;
    Control control;
    linker::ProcedureTable table;
};

}  // namespace control::testing
