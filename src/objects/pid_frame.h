// PID slots on the emulated stack for the length of one C++ routine: the
// frame lowers SP below the caller's SS:SP, so the collector's scan of the
// stack (from SS:SP up to the PID register) covers it. The slots start as
// nil PIDs; SP is restored when the frame goes out of scope.
#pragma once

#include <cstdint>

#include "platform/cpu/cpu.h"
#include "platform/memory.h"
#include "store/pids/pid.h"

namespace objects {

class PidFrame {
public:
    PidFrame(platform::cpu::Cpu& cpu, platform::Memory& m, uint16_t slots)
        : cpu_(cpu), saved_sp_(cpu.sp()), slots_(slots) {
        const uint16_t sp = uint16_t(saved_sp_ - slots * store::kPidSize);
        cpu_.set(platform::cpu::SP, sp);
        base_ = platform::linear(cpu_.ss(), sp);
        for (uint32_t i = 0; i < uint32_t(slots) * store::kPidSize; ++i)
            m.write8(cpu_.ss(), uint16_t(sp + i), 0);
    }
    ~PidFrame() { cpu_.set(platform::cpu::SP, saved_sp_); }
    PidFrame(const PidFrame&) = delete;
    PidFrame& operator=(const PidFrame&) = delete;

    // Linear address of slot i.
    uint32_t operator[](uint16_t i) const { return base_ + uint32_t(i) * store::kPidSize; }
    uint16_t size() const { return slots_; }

private:
    platform::cpu::Cpu& cpu_;
    uint16_t saved_sp_;
    uint16_t slots_;
    uint32_t base_ = 0;
};

}  // namespace objects
