// A machine with the run-time control area, the procedure table, layer 2
// on fake files, the object system, the structure procedures and the
// divide-error handler, wired as the host wires them. The run-time error
// routine is the real one; its raw terminate throws ProcessEnded.
//
// Emulated memory: stubs 0610, table 0640, save area 0700, divide stub
// 07B0, program 1000 (line cell at 0080h), stack 2000 with SP at FFE0h and
// the PID register at 2000:FFF0, DOS blocks from 3000 up.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <stdexcept>
#include <string>

#include "control/control.h"
#include "control/divide_error.h"
#include "linker/procedure_table.h"
#include "memory/blocks.h"
#include "objects/heap.h"
#include "objects/save_area.h"
#include "objects/string_maker.h"
#include "objects/structures.h"
#include "store/chunks/chunk_store.h"
#include "store/layer3/object_store.h"
#include "store/pids/pid_generator.h"
#include "store/pids/pid_table.h"
#include "support/fake_clock.h"
#include "support/fake_dos.h"
#include "support/fakes.h"
#include "support/procedure_call.h"
#include "support/recording_streams.h"
#include "support/store_config.h"

namespace test_support {

struct ProcessEnded : std::runtime_error {
    ProcessEnded() : std::runtime_error("process ended") {}
};

// The stack range of the registered program, as the host gives it.
struct RegisteredStack : store::StackRoots {
    RegisteredStack(platform::Machine& m, const control::Program& p) : machine(m), program(p) {}
    uint32_t stack_top() const override {
        return platform::linear(machine.cpu().ss(), machine.cpu().sp());
    }
    uint32_t pid_register() const override {
        return program.cells_known() ? program.pid_register().address() : 0u;
    }
    platform::Machine& machine;
    const control::Program& program;
};

class ProgramTest : public ::testing::Test {
protected:
    static constexpr uint16_t kStubSeg = 0x0610;
    static constexpr uint16_t kDataSeg = 0x0640;
    static constexpr uint16_t kSaveSeg = 0x0700;
    static constexpr uint16_t kDivideSeg = 0x07B0;
    static constexpr uint16_t kProgSeg = 0x1000;
    static constexpr uint16_t kLineCell = 0x0080;
    static constexpr uint16_t kStackSeg = 0x2000;
    static constexpr uint16_t kStackStart = 0xFFE0;
    static constexpr uint16_t kPidRegister = 0xFFF0;

    ProgramTest()
        : streams(handles),
          control(m, streams, [this] { throw ProcessEnded(); }),
          table(m, {0, kDataSeg}, kStubSeg, control.run_time_error) {
        handles.devices[1] = handles.devices[2] = true;
        dos.put("7layer.sys", store_config());
        heap.attach_save_area(area);
        control.define_procedures(table);
        structures.define_procedures(table);
        // The program steps, as the host attaches them.
        auto& start = control.lifecycle.initialisation;
        start.open_store = [this] { store.opendb("brindle program initialisation"); };
        start.clear_character_cache = [this] { strings.clear(); };
        start.install_divide_handler = [this] { divide.install(); };
        auto& end = control.lifecycle.termination;
        end.restore_divide_vector = [this] { divide.restore(); };
        end.heapend = [this] { heap.heapend(); };
        end.close_store = [this] { store.closedb(); };
        m.cpu().set(platform::cpu::SS, kStackSeg);
        m.cpu().set(platform::cpu::SP, kStackStart);
        // The host's start-up.
        heap.heapinit();
        strings.clear();
    }

    void set_line(int16_t line) { m.memory().write16(kProgSeg, kLineCell, uint16_t(line)); }
    // `_defpidreg` with the PID register at the top of the stack.
    void defpidreg() {
        call("_defpidreg", {kProgSeg, kLineCell, kStackSeg, kPidRegister, 0});
        pop(10);
    }
    // A far call of a standard procedure with `words` pushed in order as its
    // parameter block; the caller removes the block afterwards with pop().
    void call(const char* name, std::initializer_list<uint16_t> words = {}) {
        for (uint16_t w : words) m.cpu().push16(w);
        test_support::call_stub(m, table.entry(name));
    }
    void pop(uint16_t bytes) { m.cpu().set(platform::cpu::SP, uint16_t(m.cpu().sp() + bytes)); }
    // Linear address of the stack byte `at` above SS:SP.
    uint32_t on_stack(uint16_t at) {
        return platform::linear(kStackSeg, uint16_t(m.cpu().sp() + at));
    }
    // `_formstruct` of a descriptor at prog:0100 with the given counts; the
    // result PID stays on the stack (in its 16-byte result slot) until the
    // caller pops 22 bytes. Returns the PID.
    store::Pid formstruct(int8_t cells16, int8_t cells8, int8_t cells4, const char* name = "Rec") {
        const uint32_t d = platform::linear(kProgSeg, 0x0100);
        uint8_t bytes[16] = {uint8_t(cells16), uint8_t(cells8), uint8_t(cells4),
                             uint8_t(std::strlen(name))};
        std::memcpy(bytes + 4, name, std::strlen(name));
        m.memory().write_block(d, bytes, 16);
        for (int i = 0; i < 8; ++i) m.cpu().push16(0);  // the result slot
        call("_formstruct", {kProgSeg, 0x0100, 0});
        return store::Pid::read(m.memory(), on_stack(6));
    }
    bool in_store(const store::Pid& p) {
        store::Record r;
        int32_t position;
        const bool was_open = store.is_open();
        if (!was_open) store.opendb("check");
        const bool found = store.findentry(p, r, position) != 0;
        if (!was_open) store.closedb();
        return found;
    }
    // What reached standard error and output, the CR before each LF dropped.
    std::string err() { return without_cr(handles.all(2)); }
    std::string out() { return without_cr(handles.all(1)); }

    platform::Machine m;
    test_support::FakeHandles handles;
    base::StandardStreams streams;
    control::Control control;
    linker::ProcedureTable table;
    Arena arena{0x3000, 0xA000};
    base::FatalReport storeerror = store::storeerror_report(control.run_time_error, streams.err);
    memory::Blocks blocks{arena, streams.out, storeerror};
    FakeDos dos;
    FakeClock clock;
    store::FilePrimitives files{dos, streams.out, control.run_time_error};
    store::ChunkStore store{m.memory(), files};
    store::PidMaker pid_maker{clock, store.settings().machine_id};
    store::PidTable pids{m.memory(), blocks, streams.out};
    RegisteredStack stack{m, control.program};
    store::ObjectStore object_store{m.memory(), blocks, pids, store, storeerror, stack};
    objects::SaveArea area{m.memory(), kSaveSeg};
    objects::Heap heap{m.memory(), blocks, pids, pid_maker, object_store, storeerror, streams.out};
    objects::StringMaker strings{m.memory(), heap, area};
    objects::Structures structures{m, heap, strings, control.context, control.run_time_error};
    control::DivideError divide{m, control.run_time_error, {0, kDivideSeg}};
};

}  // namespace test_support
