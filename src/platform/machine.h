// The PC as one object: memory, port bus, host-call table and CPU, with the
// interrupt vector table and the stubs through which 8086 code enters C++.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/cpu/cpu.h"
#include "platform/host_calls.h"
#include "platform/memory.h"
#include "platform/ports.h"

namespace platform {

// How a stub returns to 8086 code after its host routine.
enum class StubReturn : uint8_t {
    Far = 0xCB,        // RETF: a standard procedure entered by a far call
    Interrupt = 0xCF,  // IRET: an interrupt handler
};

constexpr uint16_t kStubSize = 5;  // FE 38 lo hi, then RETF or IRET

// The host call that ends Machine::call_far lives in the BIOS segment.
constexpr FarPtr kCallFarReturn{0xFF00, 0xF000};

class Machine {
public:
    Machine();
    Machine(const Machine&) = delete;
    Machine& operator=(const Machine&) = delete;

    Memory& memory() { return memory_; }
    PortBus& ports() { return ports_; }
    HostCalls& host_calls() { return host_calls_; }
    cpu::Cpu& cpu() { return cpu_; }

    // Interrupt vector table at 0000:0000, four bytes a vector.
    FarPtr vector(uint8_t n) const { return memory_.read_far(0, uint16_t(n * 4)); }
    void set_vector(uint8_t n, FarPtr p) { memory_.write_far(0, uint16_t(n * 4), p); }

    // Writes a stub at seg:off that runs `routine` and returns as `ret` says.
    void write_stub(uint16_t seg, uint16_t off, uint16_t routine, StubReturn ret);
    // Registers a routine and writes its stub in one step; returns its number.
    uint16_t add_stub(uint16_t seg, uint16_t off, std::string name, HostRoutine routine,
                      StubReturn ret);

    // Runs 8086 code until a stop is requested or the CPU halts. With a
    // periodic routine set, the run is cut into slices and the routine runs
    // between them (the devices' clock and screen refresh).
    cpu::StopReason run(uint64_t max_instructions = UINT64_MAX) {
        if (!periodic_) return cpu_.run(max_instructions);
        for (;;) {
            const uint64_t slice = max_instructions < kPeriodicSlice ? max_instructions : kPeriodicSlice;
            const cpu::StopReason r = cpu_.run(slice);
            max_instructions -= slice;
            if (r != cpu::StopReason::Budget || max_instructions == 0) return r;
            periodic_();
        }
    }
    static constexpr uint64_t kPeriodicSlice = 200000;
    void set_periodic(std::function<void()> routine) { periodic_ = std::move(routine); }

    // Calls the far procedure at `entry` from C++ as 8086 code would (a far
    // call with the return address on the current stack) and runs until it
    // returns there. CS:IP are restored afterwards.
    void call_far(FarPtr entry);
    // Raises interrupt n from C++ as an INT instruction does (flags pushed,
    // IF and TF cleared, the vector's handler entered) and runs the handler
    // until its IRET returns here. CS:IP and the flags are as before.
    void call_interrupt(uint8_t n);

private:
    Memory memory_;
    PortBus ports_;
    HostCalls host_calls_;
    cpu::Cpu cpu_;
    uint16_t return_trap_;  // host call that ends call_far's run
    std::function<void()> periodic_;
};

}  // namespace platform
