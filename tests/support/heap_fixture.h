// A fresh object heap over a bare machine: the memory block manager on a
// fake DOS arena, the chunk store on fake files, the PID table, the object
// store, the save area and a stack with a PID register. The run-time error routine behaves
// like the real one where it matters here: it runs the termination (heapend,
// closedb) once, then ends the call by throwing.
//
// Emulated memory: save area at 0800:0000, stack segment 0900 (SP starts at
// FF00h, the PID register at 0900:FFF0), DOS blocks from 2000:0000 up.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "memory/blocks.h"
#include "objects/heap.h"
#include "objects/save_area.h"
#include "platform/machine.h"
#include "store/chunks/chunk_store.h"
#include "store/layer3/object_store.h"
#include "store/pids/pid_generator.h"
#include "store/pids/pid_table.h"
#include "support/fake_clock.h"
#include "support/fake_dos.h"
#include "support/fakes.h"
#include "support/recording_streams.h"
#include "support/store_config.h"

namespace test_support {

struct MachineStack : store::StackRoots {
    explicit MachineStack(platform::Machine& m) : machine(m) {}
    uint32_t stack_top() const override {
        return platform::linear(machine.cpu().ss(), machine.cpu().sp());
    }
    uint32_t pid_register() const override { return pid_register_address; }
    platform::Machine& machine;
    uint32_t pid_register_address = 0;
};

class HeapTest : public ::testing::Test {
protected:
    static constexpr uint16_t kSaveSegment = 0x0800;
    static constexpr uint16_t kStackSegment = 0x0900;
    static constexpr uint16_t kStackStart = 0xFF00;
    static constexpr uint16_t kPidRegister = 0xFFF0;
    static constexpr uint16_t kArenaStart = 0x2000;

    HeapTest() {
        dos.put("7layer.sys", store_config());
        machine->cpu().set(platform::cpu::SS, kStackSegment);
        machine->cpu().set(platform::cpu::SP, kStackStart);
        stack.pid_register_address = platform::linear(kStackSegment, kPidRegister);
        fatal.terminate = [this] {
            heap.heapend();
            store.closedb();
        };
        heap.attach_save_area(area);
        heap.heapinit();
        store.opendb("test");
    }

    // PID cells in emulated memory that no scan covers: what a C++ caller
    // holds there keeps nothing alive.
    static constexpr uint32_t kScratch = 0x7000;
    uint32_t cell(int i) const { return kScratch + uint32_t(i) * store::kPidSize; }

    store::Pid pid(uint32_t at) const { return store::Pid::read(mem(), at); }
    platform::Memory& mem() const { return machine->memory(); }

    // A new object, its PID left at cell(i).
    store::Pid make(int i, uint16_t size, bool haspids = false) {
        heap.newobject(size, haspids, cell(i));
        return pid(cell(i));
    }
    bool resident(const store::Pid& p) const { return table.pidlookup(p) != platform::FarPtr{}; }
    uint8_t entry_flags(const store::Pid& p) const {
        return store::EntryRef(mem(), table.pidlookup(p)).flags();
    }
    // Puts a PID into the object `into` at `offset`.
    void link(const store::Pid& into, uint16_t offset, const store::Pid& target) {
        heap.write_host(into, offset, target.bytes.data(), store::kPidSize);
    }
    // A PID onto the emulated stack (below the current SP).
    void push_pid(const store::Pid& p) {
        uint16_t sp = uint16_t(machine->cpu().sp() - store::kPidSize);
        machine->cpu().set(platform::cpu::SP, sp);
        p.write(mem(), platform::linear(kStackSegment, sp));
    }
    template <typename F>
    std::string ended(F act) {
        return test_support::ended(act);
    }

    std::unique_ptr<platform::Machine> machine = std::make_unique<platform::Machine>();
    RecordingStreams streams;
    TerminatingFatal fatal;
    Arena arena{kArenaStart, 0xA000};
    base::FatalReport storeerror = store::storeerror_report(fatal, streams.err);
    memory::Blocks blocks{arena, streams.out, storeerror};
    FakeDos dos;
    FakeClock clock;
    store::FilePrimitives files{dos, streams.out, fatal};
    store::ChunkStore store{machine->memory(), files};
    store::PidMaker pids{clock, store.settings().machine_id};
    store::PidTable table{machine->memory(), blocks, streams.out};
    MachineStack stack{*machine};
    store::ObjectStore object_store{machine->memory(), blocks, table, store, storeerror, stack};
    objects::SaveArea area{machine->memory(), kSaveSegment};
    objects::Heap heap{machine->memory(), blocks, table, pids, object_store, storeerror, streams.out};
};

}  // namespace test_support
