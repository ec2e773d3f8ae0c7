// The 8086 CPU: registers, flags, and the interpreter over the machine's
// memory and port bus. Host calls (FE 38 lo hi) leave the interpreter for a
// C++ routine and come back behind the four bytes.
#pragma once

#include <cstdint>

#include "platform/host_calls.h"
#include "platform/memory.h"
#include "platform/ports.h"

namespace platform::cpu {

// Register numbers in the 8086's own encoding order.
enum Reg16 : uint8_t { AX, CX, DX, BX, SP, BP, SI, DI };
enum Reg8 : uint8_t { AL, CL, DL, BL, AH, CH, DH, BH };
enum SegReg : uint8_t { ES, CS, SS, DS };

enum Flag : uint16_t {
    CF = 0x0001,
    PF = 0x0004,
    AF = 0x0010,
    ZF = 0x0040,
    SF = 0x0080,
    TF = 0x0100,
    IF = 0x0200,
    DF = 0x0400,
    OF = 0x0800,
};

// Bits 12-15 and bit 1 read as one on an 8086; bits 3 and 5 read as zero.
constexpr uint16_t kFlagsFixedOn = 0xF002;
constexpr uint16_t kFlagsDefined = 0x0FD5;

// Why run() came back.
enum class StopReason : uint8_t { Requested, Halted, Budget };

class Cpu {
public:
    Cpu(Memory& memory, PortBus& ports, HostCalls& host_calls);

    // Registers. Everything lives in the object between instructions, so
    // host routines may read and change any of it.
    uint16_t get(Reg16 r) const { return regs_[r]; }
    void set(Reg16 r, uint16_t v) { regs_[r] = v; }
    uint8_t get(Reg8 r) const { return r < 4 ? uint8_t(regs_[r]) : uint8_t(regs_[r - 4] >> 8); }
    void set(Reg8 r, uint8_t v) {
        if (r < 4)
            regs_[r] = uint16_t((regs_[r] & 0xFF00) | v);
        else
            regs_[r - 4] = uint16_t((regs_[r - 4] & 0x00FF) | (v << 8));
    }
    uint16_t get(SegReg s) const { return sregs_[s]; }
    void set(SegReg s, uint16_t v) { sregs_[s] = v; }
    uint16_t ip() const { return ip_; }
    void set_ip(uint16_t v) { ip_ = v; }
    uint16_t flags() const;
    void set_flags(uint16_t v);
    bool flag(Flag f) const { return (flags() & f) != 0; }
    void set_flag(Flag f, bool on) { set_flags(on ? uint16_t(flags() | f) : uint16_t(flags() & ~f)); }

    uint16_t ax() const { return regs_[AX]; }
    uint16_t bx() const { return regs_[BX]; }
    uint16_t cx() const { return regs_[CX]; }
    uint16_t dx() const { return regs_[DX]; }
    uint16_t sp() const { return regs_[SP]; }
    uint16_t bp() const { return regs_[BP]; }
    uint16_t si() const { return regs_[SI]; }
    uint16_t di() const { return regs_[DI]; }
    uint16_t cs() const { return sregs_[CS]; }
    uint16_t ds() const { return sregs_[DS]; }
    uint16_t es() const { return sregs_[ES]; }
    uint16_t ss() const { return sregs_[SS]; }
    uint8_t al() const { return get(AL); }
    uint8_t ah() const { return get(AH); }

    // Stack operations as PUSH and POP do them (SS:SP, wrapping in the segment).
    void push16(uint16_t v);
    uint16_t pop16();

    // Enters interrupt n as the INT instruction does: pushes flags, CS and
    // IP, clears IF and TF, and loads CS:IP from the vector table.
    void interrupt(uint8_t n);

    // Executes until a stop is requested, HLT, or max_instructions have run.
    // Exceptions thrown by host routines pass through; the registers then
    // hold the state of the host call's moment.
    StopReason run(uint64_t max_instructions = UINT64_MAX);
    // Executes one instruction (with its prefixes).
    void step();

    // Asks run() to return after the current instruction. Each call of run()
    // consumes one request, so nested runs (a DOS child inside its parent's
    // exec) stop one level at a time.
    void request_stop() { stop_requested_ = true; }
    bool halted() const { return halted_; }
    void clear_halt() { halted_ = false; }

    // Instructions executed since construction.
    uint64_t instructions() const { return instructions_; }

    Memory& memory() { return memory_; }
    PortBus& ports() { return ports_; }

private:
    Memory& memory_;
    PortBus& ports_;
    HostCalls& host_calls_;

    uint16_t regs_[8] = {};
    uint16_t sregs_[4] = {};
    uint16_t ip_ = 0;
    uint16_t flags_ = kFlagsFixedOn;

    bool stop_requested_ = false;
    bool halted_ = false;
    uint64_t instructions_ = 0;
};

}  // namespace platform::cpu
