// The object heap with everything it needs from layer 3, as one member of
// the run-time system: layer 3 (set as the block manager's reclaimer), the
// save area, and the stack root range over the CPU's SS:SP and the
// registered program's PID register.
#pragma once

#include <cstdint>
#include <functional>

#include "memory/blocks.h"
#include "memory/services.h"
#include "memory/store_error.h"
#include "objects/heap.h"
#include "objects/save_area.h"
#include "platform/machine.h"
#include "store/layer3.h"
#include "store/layer3_roots.h"
#include "store/pid_table.h"
#include "store/store.h"

namespace objects {

// The stack range of the running program: SS:SP up to its PID register.
class ProgramStack : public store::StackRoots {
public:
    // `pid_register` gives the register's linear address, 0 while no
    // program has registered one.
    ProgramStack(const platform::cpu::Cpu& cpu, std::function<uint32_t()> pid_register)
        : cpu_(cpu), pid_register_(std::move(pid_register)) {}
    uint32_t stack_top() const override { return platform::linear(cpu_.ss(), cpu_.sp()); }
    uint32_t pid_register() const override { return pid_register_(); }

private:
    const platform::cpu::Cpu& cpu_;
    std::function<uint32_t()> pid_register_;
};

class ObjectSystem {
public:
    // The save area goes at `save_area_segment`:0000, a block of
    // save_area_layout::kBytes that the host obtained for its own process.
    ObjectSystem(platform::Machine& machine, memory::Blocks& blocks, store::PidTable& table,
                 store::Store& store, memory::StoreError& errors, memory::StdStreams& streams,
                 std::function<uint32_t()> pid_register, uint16_t save_area_segment)
        : stack_(machine.cpu(), std::move(pid_register)),
          layer3_(machine.memory(), blocks, table, store, errors, stack_),
          save_area_(machine.memory(), save_area_segment),
          heap_(machine.memory(), blocks, table, store, layer3_, errors, streams) {
        heap_.attach_save_area(save_area_);
    }
    ObjectSystem(const ObjectSystem&) = delete;
    ObjectSystem& operator=(const ObjectSystem&) = delete;

    Heap& heap() { return heap_; }
    SaveArea& save_area() { return save_area_; }
    store::Layer3& layer3() { return layer3_; }

private:
    ProgramStack stack_;
    store::Layer3 layer3_;
    SaveArea save_area_;
    Heap heap_;
};

}  // namespace objects
