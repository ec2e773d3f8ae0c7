// Instruction fetch and operand access for the interpreter: the ModRM byte,
// effective addresses with their default segments, register and memory
// operands. Included only by the interpreter's own files.
#pragma once

#include <algorithm>
#include <bit>
#include <cstring>

#include "platform/cpu/cpu.h"

namespace platform::cpu {

// The interpreter's helpers must melt into the decode switch; left to
// itself the compiler keeps them out of line in so large a function.
#define CPU_INLINE [[gnu::always_inline]] inline

static_assert(std::endian::native == std::endian::little,
              "byte registers are addressed inside the word registers");

// The fetch helpers advance the IP they are given: the interpreter's loop
// keeps IP in a local variable, the out-of-line instructions use ip_.
CPU_INLINE uint8_t Cpu::fetch8(uint16_t& ip) {
    uint8_t b = memory_.read8(linear(sregs_[CS], ip));
    ip = uint16_t(ip + 1);
    return b;
}

// Data in plain RAM is read and written directly, words in one access when
// they do not wrap at the segment's end; everything else goes through
// Memory. The address is left unwrapped: past 1 MiB it is never below the
// device floor, so the wrap happens in Memory's path.
CPU_INLINE uint8_t Cpu::read8(uint16_t seg, uint16_t off) {
    const uint32_t a = (uint32_t(seg) << 4) + off;
    if (a < memory_.device_floor()) [[likely]]
        return memory_.ram()[a];
    return memory_.read8(seg, off);
}

CPU_INLINE void Cpu::write8(uint16_t seg, uint16_t off, uint8_t v) {
    const uint32_t a = (uint32_t(seg) << 4) + off;
    if (a < memory_.device_floor()) [[likely]] {
        memory_.ram()[a] = v;
        return;
    }
    memory_.write8(seg, off, v);
}

CPU_INLINE uint16_t Cpu::read16(uint16_t seg, uint16_t off) {
    const uint32_t a = (uint32_t(seg) << 4) + off;
    if (off != 0xFFFF && a + 1 < memory_.device_floor()) [[likely]] {
        uint16_t v;
        std::memcpy(&v, memory_.ram() + a, 2);
        return v;
    }
    return memory_.read16(seg, off);
}

CPU_INLINE void Cpu::write16(uint16_t seg, uint16_t off, uint16_t v) {
    const uint32_t a = (uint32_t(seg) << 4) + off;
    if (off != 0xFFFF && a + 1 < memory_.device_floor()) [[likely]] {
        std::memcpy(memory_.ram() + a, &v, 2);
        return;
    }
    memory_.write16(seg, off, v);
}

CPU_INLINE void Cpu::push(uint16_t v) {
    regs_[SP] = uint16_t(regs_[SP] - 2);
    write16(sregs_[SS], regs_[SP], v);
}

CPU_INLINE uint16_t Cpu::pop() {
    const uint16_t v = read16(sregs_[SS], regs_[SP]);
    regs_[SP] = uint16_t(regs_[SP] + 2);
    return v;
}

CPU_INLINE uint16_t Cpu::fetch16(uint16_t& ip) {
    const uint16_t v = read16(sregs_[CS], ip);
    ip = uint16_t(ip + 2);
    return v;
}

// AL..BH map onto the low and high bytes of AX..BX.
CPU_INLINE uint8_t& Cpu::reg8(uint8_t r) {
    return reinterpret_cast<uint8_t*>(regs_)[((r & 3) << 1) | (r >> 2)];
}

// The run loop's code fetch: the code segment's base, the device floor and
// IP in locals (machine registers) rather than reloaded through the object
// on every byte. The loop refreshes them whenever CS or the memory map may
// have changed.
struct Cpu::LoopFetch {
    const Memory* memory;
    uint32_t floor;
    uint32_t base;
    uint16_t ip;

    CPU_INLINE void refresh(uint16_t cs, const Memory& m) {
        memory = &m;
        base = uint32_t(cs) << 4;
        floor = m.device_floor();
    }
    // base + ip beyond 1 MiB is never below the floor (at most 100000h), so
    // the wrap at 1 MiB is left to the slow path.
    CPU_INLINE uint8_t byte() {
        const uint32_t a = base + ip;
        ip = uint16_t(ip + 1);
        return a < floor ? memory->ram()[a] : memory->read8(a & kAddressMask);
    }
    CPU_INLINE uint16_t word() {
        const uint32_t a = base + ip;
        if (ip != 0xFFFF && a + 1 < floor) [[likely]] {
            uint16_t v;
            std::memcpy(&v, memory->ram() + a, 2);
            ip = uint16_t(ip + 2);
            return v;
        }
        const uint16_t lo = byte();
        return uint16_t(lo | (byte() << 8));
    }
};

// The run loop's usual code fetch: one 8-byte load at the start of each
// instruction (and again behind each prefix) when all six bytes an 8086
// instruction may have after its prefixes lie in plain RAM below the device
// floor and inside the code segment. The instruction's bytes are then taken
// from that window, with no test per byte. load() fails when the window
// does not fit; the loop then runs the instruction with LoopFetch.
struct Cpu::WindowFetch {
    const uint8_t* code_base;  // the code segment's first byte in ram()
    int32_t limit;             // the highest IP at which a window fits
    uint64_t window;           // the bytes not yet taken, lowest first
    // IP, left unwrapped by the steps through an instruction: a window
    // fits only up to FFFAh, so IP reaches 10000h at most, which fails the
    // next window test and is wrapped on its way back to ip_.
    uint32_t ip;

    // The window reads 8 bytes at base + ip: base + ip + 8 must stay within
    // plain RAM, and ip + 5 within the segment.
    CPU_INLINE void refresh(uint16_t cs, const Memory& memory) {
        const int32_t base = int32_t(cs) << 4;
        code_base = memory.ram() + base;
        limit = std::min<int32_t>(0xFFFA, int32_t(memory.device_floor()) - 8 - base);
    }
    CPU_INLINE bool load() {
        if (int32_t(ip) > limit) [[unlikely]]
            return false;
        std::memcpy(&window, code_base + ip, 8);
        return true;
    }
    CPU_INLINE uint8_t byte() {
        const uint8_t b = uint8_t(window);
        window >>= 8;
        ip += 1;
        return b;
    }
    CPU_INLINE uint16_t word() {
        const uint16_t v = uint16_t(window);
        window >>= 16;
        ip += 2;
        return v;
    }
};

// The same interface over an IP variable, for the out-of-line instructions.
struct Cpu::IpFetch {
    Cpu& cpu;
    uint16_t& ip;
    CPU_INLINE uint8_t byte() { return cpu.fetch8(ip); }
    CPU_INLINE uint16_t word() { return cpu.fetch16(ip); }
};

template <typename Fetch> CPU_INLINE Cpu::ModRM Cpu::decode_modrm_with(Fetch& code) {
    const uint8_t b = code.byte();
    if (b >= 0xC0) return ModRM(b, 0, 0);
    return memory_operand(b, code);
}

// The address of a memory operand (ModRM byte b below C0h) and its
// displacement bytes.
template <typename Fetch> CPU_INLINE Cpu::ModRM Cpu::memory_operand(uint8_t b, Fetch& code) {
    const ModRM m(b, 0, 0);
    uint16_t off;
    uint8_t seg = data_seg_;
    switch (m.rm()) {
        case 0: off = uint16_t(regs_[BX] + regs_[SI]); break;
        case 1: off = uint16_t(regs_[BX] + regs_[DI]); break;
        case 2: off = uint16_t(regs_[BP] + regs_[SI]); seg = stack_seg_; break;
        case 3: off = uint16_t(regs_[BP] + regs_[DI]); seg = stack_seg_; break;
        case 4: off = regs_[SI]; break;
        case 5: off = regs_[DI]; break;
        case 6:
            if (m.mod() == 0) {
                off = code.word();
            } else {
                off = regs_[BP];
                seg = stack_seg_;
            }
            break;
        default: off = regs_[BX]; break;
    }
    if (m.mod() == 1)
        off = uint16_t(off + int8_t(code.byte()));
    else if (m.mod() == 2)
        off = uint16_t(off + code.word());
    return ModRM(b, sregs_[seg], off);
}

CPU_INLINE Cpu::ModRM Cpu::decode_modrm(uint16_t& ip) {
    IpFetch code{*this, ip};
    return decode_modrm_with(code);
}

CPU_INLINE uint8_t Cpu::read_rm8(const ModRM& m) {
    return m.is_reg() ? reg8(m.rm()) : read8(m.seg(), m.off());
}

CPU_INLINE uint16_t Cpu::read_rm16(const ModRM& m) {
    return m.is_reg() ? regs_[m.rm()] : read16(m.seg(), m.off());
}

CPU_INLINE void Cpu::write_rm8(const ModRM& m, uint8_t v) {
    if (m.is_reg())
        reg8(m.rm()) = v;
    else
        write8(m.seg(), m.off(), v);
}

CPU_INLINE void Cpu::write_rm16(const ModRM& m, uint16_t v) {
    if (m.is_reg())
        regs_[m.rm()] = v;
    else
        write16(m.seg(), m.off(), v);
}

}  // namespace platform::cpu
