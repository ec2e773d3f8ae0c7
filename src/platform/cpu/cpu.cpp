// The CPU's state outside the interpreter proper: the flag word assembled
// from its parts, the stack, interrupt entry and the run loop.
#include "platform/cpu/cpu.h"

#include "platform/cpu/alu.h"
#include "platform/cpu/translator.h"

namespace platform::cpu {

Cpu::Cpu(Memory& memory, PortBus& ports, HostCalls& host_calls, Core core)
    : memory_(memory), ports_(ports), host_calls_(host_calls) {
    if (core == Core::Translating && Translator::host_supported()) {
        translator_ = std::make_unique<Translator>(*this);
        if (!translator_->usable()) translator_.reset();
    }
}

Cpu::~Cpu() = default;

constexpr uint16_t kArithmeticFlags = CF | PF | AF | ZF | SF | OF;

Core Cpu::core() const { return translator_ ? Core::Translating : Core::Interpreter; }

uint16_t Cpu::flags() const {
    if (flags_in_image_)
        return uint16_t((translated_.flag_image & kArithmeticFlags) | control_ | kFlagsFixedOn);
    uint16_t f = uint16_t(control_ | kFlagsFixedOn | cf_ | af_ | (of_ << 11));
    if (pf()) f |= PF;
    if (zf()) f |= ZF;
    if (sf()) f |= SF;
    return f;
}

void Cpu::set_flags(uint16_t v) {
    flags_in_image_ = false;
    load_flag_image(v);
    control_ = uint16_t(v & (TF | IF | DF));
    // The run loop looks at TF only while attention_ is raised.
    if (v & TF) attention_ = true;
}

uint64_t Cpu::flag_image() const { return flags() & kArithmeticFlags; }

void Cpu::flags_from_image() {
    if (!flags_in_image_) return;
    flags_in_image_ = false;
    load_flag_image(translated_.flag_image);
}

void Cpu::load_flag_image(uint64_t image) {
    cf_ = image & CF;
    of_ = (image >> 11) & 1;
    af_ = image & AF;
    parity_byte_ = (image & PF) ? 0 : 1;
    const bool z = image & ZF;
    const bool s = image & SF;
    result_ = z ? (s ? 0x80000000u : 0u) : (s ? 0xFFFFFFFFu : 1u);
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

void Cpu::step() {
    if (translator_)
        translator_->run(1);
    else
        execute(1);
}

StopReason Cpu::run(uint64_t max_instructions) {
    halted_ = false;
    attention_ = stop_requested_;
    uint64_t left = max_instructions;
    while (left != 0) {
        left = translator_ ? translator_->run(left) : execute(left);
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
