#include "platform/machine.h"

namespace platform {

Machine::Machine() : cpu_(memory_, ports_, host_calls_) {
    return_trap_ = add_stub(kCallFarReturn.seg, kCallFarReturn.off, "call_far return",
                            [this] { cpu_.request_stop(); }, StubReturn::Far);
}

void Machine::write_stub(uint16_t seg, uint16_t off, uint16_t routine, StubReturn ret) {
    const uint8_t bytes[kStubSize] = {kHostCallOpcode, kHostCallModrm, uint8_t(routine),
                                      uint8_t(routine >> 8), uint8_t(ret)};
    for (uint16_t i = 0; i < kStubSize; ++i) memory_.write8(seg, uint16_t(off + i), bytes[i]);
}

uint16_t Machine::add_stub(uint16_t seg, uint16_t off, std::string name, HostRoutine routine,
                           StubReturn ret) {
    uint16_t n = host_calls_.add(std::move(name), std::move(routine));
    write_stub(seg, off, n, ret);
    return n;
}

void Machine::call_far(FarPtr entry) {
    const uint16_t saved_cs = cpu_.cs();
    const uint16_t saved_ip = cpu_.ip();
    cpu_.push16(kCallFarReturn.seg);
    cpu_.push16(kCallFarReturn.off);
    cpu_.set(cpu::CS, entry.seg);
    cpu_.set_ip(entry.off);
    // The stub's host call stops the run with IP behind its four bytes and
    // the return address already popped by the far return into it.
    run();
    cpu_.set(cpu::CS, saved_cs);
    cpu_.set_ip(saved_ip);
}

void Machine::call_interrupt(uint8_t n) {
    const uint16_t flags = cpu_.flags();
    cpu_.push16(flags);
    cpu_.set_flags(uint16_t(flags & ~(cpu::IF | cpu::TF)));
    // The handler's IRET pops the far return into call_far's trap and the
    // flags pushed here.
    call_far(vector(n));
}

}  // namespace platform
