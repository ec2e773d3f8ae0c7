// A standard procedure called from C++ the way compiled code calls it: its
// parameter block laid out in a frame below SS:SP, with the far return
// address's room under it. The procedure finds its block at SS:SP+4,
// records its error context with the block's own address, and every PID in
// the block lies in the range the collector scans (from SS:SP up to the
// PID register) for as long as the call lasts.
//
// The frame must be the innermost one when the procedure runs: frames made
// after it would move SS:SP below it.
#pragma once

#include <cstdint>
#include <stdexcept>

#include "linker/param_block.h"
#include "objects/pid_frame.h"
#include "platform/machine.h"
#include "store/pids/pid.h"

namespace values {

class NestedCall {
public:
    // A zeroed block of `bytes` bytes (a leading word of 0 included).
    NestedCall(platform::Machine& machine, uint16_t bytes)
        : machine_(machine),
          frame_(machine.cpu(), machine.memory(), uint16_t((kReturnRoom + bytes + 15) / 16)) {}

    // Linear address of byte `at` of the block.
    uint32_t at(uint16_t at) const { return frame_[0] + kReturnRoom + at; }
    linker::ParamBlock block() const { return linker::ParamBlock(machine_); }

    // Runs the procedure's routine over the block.
    template <typename Routine>
    void run(Routine&& routine) {
        if (platform::linear(machine_.cpu().ss(), machine_.cpu().sp()) != frame_[0])
            throw std::logic_error("a nested call's frame is not the innermost");
        routine();
    }

private:
    static constexpr uint16_t kReturnRoom = 4;
    platform::Machine& machine_;
    objects::PidFrame frame_;
};

}  // namespace values
