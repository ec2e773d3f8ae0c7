// The CPU's state outside the interpreter proper: the flag word assembled
// from its parts, the stack, interrupt entry and the run loop.
#include "platform/cpu/cpu.h"

#include "platform/cpu/alu.h"

namespace platform::cpu {

Cpu::Cpu(Memory& memory, PortBus& ports, HostCalls& host_calls)
    : memory_(memory), ports_(ports), host_calls_(host_calls) {}

uint16_t Cpu::flags() const {
    uint16_t f = uint16_t(control_ | kFlagsFixedOn | cf_ | af_ | (of_ << 11));
    if (pf()) f |= PF;
    if (zf()) f |= ZF;
    if (sf()) f |= SF;
    return f;
}

void Cpu::set_flags(uint16_t v) {
    cf_ = v & CF;
    of_ = (v >> 11) & 1;
    af_ = v & AF;
    parity_byte_ = (v & PF) ? 0 : 1;
    const bool z = v & ZF;
    const bool s = v & SF;
    result_ = z ? (s ? 0x80000000u : 0u) : (s ? 0xFFFFFFFFu : 1u);
    control_ = uint16_t(v & (TF | IF | DF));
    // The run loop looks at TF only while attention_ is raised.
    if (v & TF) attention_ = true;
}

void Cpu::push16(uint16_t v) { push(v); }

uint16_t Cpu::pop16() { return pop(); }

void Cpu::interrupt(uint8_t n) {
    push(flags());
    control_ = uint16_t(control_ & ~(IF | TF));
    push(sregs_[CS]);
    push(ip_);
    ip_ = memory_.read16(0, uint16_t(n * 4));
    sregs_[CS] = memory_.read16(0, uint16_t(n * 4 + 2));
    entered_interrupt_ = true;
}

void Cpu::step() { execute(1); }

StopReason Cpu::run(uint64_t max_instructions) {
    halted_ = false;
    attention_ = stop_requested_;
    uint64_t left = max_instructions;
    while (left != 0) {
        left = execute(left);
        // A run nested in a host routine returns to an outer loop that
        // relies on attention_ being raised while TF is set.
        if (stop_requested_) {
            stop_requested_ = false;
            attention_ = (control_ & TF) != 0;
            return StopReason::Requested;
        }
        if (halted_) {
            attention_ = (control_ & TF) != 0;
            return StopReason::Halted;
        }
    }
    return StopReason::Budget;
}

}  // namespace platform::cpu
