#include "platform/cpu/cpu.h"

#include <stdexcept>

namespace platform::cpu {

Cpu::Cpu(Memory& memory, PortBus& ports, HostCalls& host_calls)
    : memory_(memory), ports_(ports), host_calls_(host_calls) {}

uint16_t Cpu::flags() const { return uint16_t((flags_ & kFlagsDefined) | kFlagsFixedOn); }
void Cpu::set_flags(uint16_t v) { flags_ = uint16_t((v & kFlagsDefined) | kFlagsFixedOn); }

void Cpu::push16(uint16_t v) {
    regs_[SP] = uint16_t(regs_[SP] - 2);
    memory_.write16(sregs_[SS], regs_[SP], v);
}

uint16_t Cpu::pop16() {
    uint16_t v = memory_.read16(sregs_[SS], regs_[SP]);
    regs_[SP] = uint16_t(regs_[SP] + 2);
    return v;
}

void Cpu::interrupt(uint8_t n) {
    push16(flags());
    flags_ = uint16_t(flags_ & ~(IF | TF));
    push16(sregs_[CS]);
    push16(ip_);
    ip_ = memory_.read16(0, uint16_t(n * 4));
    sregs_[CS] = memory_.read16(0, uint16_t(n * 4 + 2));
}

StopReason Cpu::run(uint64_t max_instructions) {
    for (uint64_t i = 0; i < max_instructions; ++i) {
        step();
        if (stop_requested_) {
            stop_requested_ = false;
            return StopReason::Requested;
        }
        if (halted_) return StopReason::Halted;
    }
    return StopReason::Budget;
}

void Cpu::step() {
    // Placeholder until the interpreter lands: only host calls and RETF/IRET.
    throw std::logic_error("8086 interpreter not built yet");
}

}  // namespace platform::cpu
