// A fresh object heap over a bare machine: the memory block manager on a
// fake DOS arena, layer 2 on fake files, the PID table, layer 3, the save
// area and a stack with a PID register. The run-time error routine behaves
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
#include "memory/fakes.h"
#include "memory/store_error.h"
#include "objects/heap.h"
#include "objects/save_area.h"
#include "platform/machine.h"
#include "store/fake_dos.h"
#include "store/layer3.h"
#include "store/pid_table.h"
#include "store/store.h"
#include "store/store_fixture.h"

namespace testing_fakes {

// The run-time error routine's termination-once rule, then an exception.
struct TerminatingFatal : control::Fatal {
    std::function<void()> terminate;
    std::string messages;  // every message, in order
    bool terminated = false;
    [[noreturn]] void saerror(const std::string& message) override {
        messages += message + "\n";
        if (!terminated && terminate) {
            terminated = true;
            terminate();
        }
        throw Ended(message);
    }
};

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
        dos.put("7layer.sys", std::string(kConfig));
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
        try {
            act();
        } catch (const Ended& e) {
            return e.what();
        }
        return "(returned)";
    }

    std::unique_ptr<platform::Machine> machine = std::make_unique<platform::Machine>();
    Streams streams;
    TerminatingFatal fatal;
    Arena arena{kArenaStart, 0xA000};
    memory::StoreError errors{streams, fatal};
    memory::Blocks blocks{arena, streams, errors};
    FakeDos dos;
    FakeClock clock;
    store::FilePrimitives files{dos, streams, fatal};
    store::Store store{machine->memory(), files, clock};
    store::PidTable table{machine->memory(), blocks, streams};
    MachineStack stack{*machine};
    store::Layer3 layer3{machine->memory(), blocks, table, store, errors, stack};
    objects::SaveArea area{machine->memory(), kSaveSegment};
    objects::Heap heap{machine->memory(), blocks, table, store, layer3, errors, streams};
};

}  // namespace testing_fakes
