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
#include "io/fake_handles.h"
#include "linker/procedure_table.h"
#include "memory/blocks.h"
#include "memory/fakes.h"
#include "objects/object_system.h"
#include "objects/program_steps.h"
#include "objects/strings_cache.h"
#include "objects/structures.h"
#include "store/fake_dos.h"
#include "store/store_fixture.h"

namespace testing_fakes {

struct ProcessEnded : std::runtime_error {
    ProcessEnded() : std::runtime_error("process ended") {}
};

// The C library's standard streams as the memory and store areas see them.
struct IoStreams : memory::StdStreams {
    explicit IoStreams(io::StandardStreams& s) : streams(s) {}
    void out(std::string_view t) override { streams.out.write(t); }
    void err(std::string_view t) override { streams.err.write(t); }
    io::StandardStreams& streams;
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
          table(m, {0, kDataSeg}, kStubSeg, control.errors) {
        handles.devices[1] = handles.devices[2] = true;
        dos.put("7layer.sys", std::string(kConfig));
        control.define_procedures(table);
        structures.define_procedures(table);
        objects::attach_program_steps(control.lifecycle, objects.heap(), objects.save_area(), store,
                                      divide);
        m.cpu().set(platform::cpu::SS, kStackSeg);
        m.cpu().set(platform::cpu::SP, kStackStart);
        // The host's start-up.
        objects.heap().heapinit();
        objects.save_area().clear_cache_flags();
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
        auto& cpu = m.cpu();
        for (uint16_t w : words) cpu.push16(w);
        cpu.push16(0x1234);  // return CS
        cpu.push16(0x0056);  // return IP
        const platform::FarPtr at = table.entry(name);
        cpu.set(platform::cpu::CS, at.seg);
        cpu.set_ip(uint16_t(at.off + 4));
        m.host_calls().call(m.memory().read16(at.seg, uint16_t(at.off + 2)));
        cpu.set(platform::cpu::SP, uint16_t(cpu.sp() + 4));  // the RETF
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
    std::string err() { return plain(handles.all(2)); }
    std::string out() { return plain(handles.all(1)); }
    static std::string plain(std::string s) {
        s.erase(std::remove(s.begin(), s.end(), '\r'), s.end());
        return s;
    }

    platform::Machine m;
    io::testing::FakeHandles handles;
    io::StandardStreams streams;
    control::Control control;
    linker::ProcedureTable table;
    IoStreams std_streams{streams};
    Arena arena{0x3000, 0xA000};
    memory::StoreError errors{std_streams, control.errors};
    memory::Blocks blocks{arena, std_streams, errors};
    FakeDos dos;
    FakeClock clock;
    store::FilePrimitives files{dos, std_streams, control.errors};
    store::Store store{m.memory(), files, clock};
    store::PidTable pids{m.memory(), blocks, std_streams};
    objects::ObjectSystem objects{
        m,
        blocks,
        pids,
        store,
        errors,
        std_streams,
        [this] {
            return control.program.cells_known() ? control.program.pid_register().address() : 0u;
        },
        kSaveSeg};
    objects::StringCache strings{m.memory(), objects.heap(), objects.save_area()};
    objects::Structures structures{m, objects.heap(), strings, control.context, control.errors};
    control::DivideError divide{m, control.errors, {0, kDivideSeg}};
};

}  // namespace testing_fakes
