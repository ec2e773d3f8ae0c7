// The translating core against the interpreter: the same code on two
// machines, one per core, run in slices of random length with the whole
// state compared after each slice (registers, flags, instruction count,
// halt, all of memory, the device window's and the port device's state).
//
// Two kinds of code: generated instruction streams (every kind of operand,
// prefixes, faults, interrupts through the vector table, host calls,
// string instructions, port and device-memory accesses, code that rewrites
// the instructions ahead of it, stop requests from devices), and memory
// filled with random bytes, run wherever it leads.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "platform/cpu/cpu.h"
#include "platform/host_calls.h"
#include "platform/memory.h"
#include "platform/ports.h"

namespace platform::cpu {
namespace {

constexpr uint16_t kCodeSeg = 0x1000;
constexpr uint16_t kHandlerSeg = 0xF000;
constexpr uint16_t kNestedCode = 0x0800;  // in kHandlerSeg, behind the handlers
constexpr uint32_t kWindowBegin = 0xA0000;
constexpr uint32_t kWindowEnd = 0xB0000;

// Memory behind a device window, and ports that answer from their own
// state; some accesses ask the CPU to stop.
class Devices : public MemoryDevice, public PortDevice {
public:
    uint8_t read(uint32_t address) override {
        reads_++;
        return window[address - kWindowBegin] ^ uint8_t(reads_);
    }
    void write(uint32_t address, uint8_t value) override {
        window[address - kWindowBegin] = value;
        if (value == 0x5A && cpu != nullptr) cpu->request_stop();
    }
    uint8_t in8(uint16_t port) override { return uint8_t(port * 7 + (ins_++)); }
    void out8(uint16_t port, uint8_t value) override {
        log.push_back(uint16_t(port << 8 | value));
        if ((port & 0xFF) == 0x61 && cpu != nullptr) cpu->request_stop();
    }
    std::vector<uint8_t> window = std::vector<uint8_t>(kWindowEnd - kWindowBegin, 0);
    std::vector<uint16_t> log;
    Cpu* cpu = nullptr;
    unsigned reads_ = 0, ins_ = 0;
};

struct Side {
    explicit Side(Core core) : memory(std::make_unique<Memory>()), cpu(*memory, ports, host_calls, core) {
        devices.cpu = &cpu;
        memory->map_device(kWindowBegin, kWindowEnd, &devices);
        ports.attach_range(0x40, 0x7F, &devices);
        // Host call 0 changes registers, memory and (like the DOS) CF, from
        // the flags among others; 1 asks for a stop;
        // 2 runs nothing but moves IP two bytes on; 3 runs up to 50
        // instructions at F000:0800 (a nested run) and comes back.
        host_calls.add("mix", [this] {
            cpu.set(AX, uint16_t(cpu.ax() * 3 + cpu.bx() + cpu.flags()));
            memory->write8(cpu.ds(), cpu.si(), uint8_t(cpu.cx()));
            if (cpu.ax() & 1) cpu.set_flag(CF, !cpu.flag(CF));
        });
        host_calls.add("stop", [this] { cpu.request_stop(); });
        host_calls.add("skip", [this] { cpu.set_ip(uint16_t(cpu.ip() + 2)); });
        host_calls.add("nested", [this] {
            const uint16_t cs = cpu.cs(), ip = cpu.ip();
            cpu.set(CS, kHandlerSeg);
            cpu.set_ip(kNestedCode);
            cpu.run(50);
            cpu.set(CS, cs);
            cpu.set_ip(ip);
        });
    }
    std::unique_ptr<Memory> memory;
    PortBus ports;
    HostCalls host_calls;
    Devices devices;
    Cpu cpu;
};

std::string hex(unsigned v) {
    std::ostringstream s;
    s << std::hex << v;
    return s.str();
}

// The first difference between the two sides, or "".
std::string difference(Side& a, Side& b) {
    static const char* const kNames[] = {"ax", "cx", "dx", "bx", "sp", "bp", "si", "di"};
    for (int r = 0; r < 8; ++r)
        if (a.cpu.get(Reg16(r)) != b.cpu.get(Reg16(r)))
            return std::string(kNames[r]) + " " + hex(a.cpu.get(Reg16(r))) + " vs " + hex(b.cpu.get(Reg16(r)));
    static const char* const kSegs[] = {"es", "cs", "ss", "ds"};
    for (int s = 0; s < 4; ++s)
        if (a.cpu.get(SegReg(s)) != b.cpu.get(SegReg(s)))
            return std::string(kSegs[s]) + " " + hex(a.cpu.get(SegReg(s))) + " vs " + hex(b.cpu.get(SegReg(s)));
    if (a.cpu.ip() != b.cpu.ip()) return "ip " + hex(a.cpu.ip()) + " vs " + hex(b.cpu.ip());
    if (a.cpu.flags() != b.cpu.flags()) return "flags " + hex(a.cpu.flags()) + " vs " + hex(b.cpu.flags());
    if (a.cpu.instructions() != b.cpu.instructions())
        return "instructions " + std::to_string(a.cpu.instructions()) + " vs " + std::to_string(b.cpu.instructions());
    if (a.cpu.halted() != b.cpu.halted()) return "halted";
    if (std::memcmp(a.memory->ram(), b.memory->ram(), kMemorySize) != 0) {
        for (uint32_t i = 0; i < kMemorySize; ++i)
            if (a.memory->ram()[i] != b.memory->ram()[i])
                return "memory at " + hex(i) + ": " + hex(a.memory->ram()[i]) + " vs " + hex(b.memory->ram()[i]);
    }
    if (a.devices.window != b.devices.window) return "device window";
    if (a.devices.log != b.devices.log) return "port writes";
    if (a.devices.reads_ != b.devices.reads_ || a.devices.ins_ != b.devices.ins_) return "device reads";
    return "";
}

// Runs both sides in slices of 1 to max_slice instructions and compares
// them after each; returns the first difference with the slice's number.
std::string run_both(Side& interp, Side& trans, std::mt19937& rng, int slices, unsigned max_slice) {
    for (int i = 0; i < slices; ++i) {
        const uint64_t budget = 1 + rng() % max_slice;
        StopReason ra{}, rb{};
        std::string ea, eb;
        try {
            ra = interp.cpu.run(budget);
        } catch (const std::exception& e) {
            ea = e.what();
        }
        try {
            rb = trans.cpu.run(budget);
        } catch (const std::exception& e) {
            eb = e.what();
        }
        if (ea != eb) return "slice " + std::to_string(i) + ": exception \"" + ea + "\" vs \"" + eb + "\"";
        if (ra != rb) return "slice " + std::to_string(i) + ": stop reason";
        const std::string d = difference(interp, trans);
        if (!d.empty()) return "slice " + std::to_string(i) + " (" + std::to_string(budget) + "): " + d;
    }
    return "";
}

// Both sides get the same bytes everywhere (the device window has its own).
void fill_both(Side& a, Side& b, const std::vector<uint8_t>& ram) {
    std::memcpy(a.memory->ram(), ram.data(), kMemorySize);
    std::memcpy(b.memory->ram(), ram.data(), kMemorySize);
}

void set_registers(Side& s, const std::array<uint16_t, 13>& r) {
    for (int i = 0; i < 8; ++i) s.cpu.set(Reg16(i), r[i]);
    for (int i = 0; i < 4; ++i) s.cpu.set(SegReg(i), r[8 + i]);
    s.cpu.set_ip(r[12]);
}

// ---------------------------------------------------------------- generated code

// Writes one random instruction at `code` (returns its length). Operands
// reach plain RAM, the device window (ES may point there), the stack, the
// ports, the vector table's handlers and the host calls.
class Generator {
public:
    explicit Generator(std::mt19937& rng) : rng_(rng) {}

    size_t instruction(uint8_t* code, uint16_t ip) {
        p_ = code;
        ip_ = ip;
        switch (pick(28)) {
            case 0: case 1: case 2: case 3: {  // ALU block, every form
                const uint8_t op = uint8_t(pick(8) << 3 | pick(6));
                put(op);
                if ((op & 7) < 4)
                    modrm();
                else if ((op & 7) == 4)
                    put(byte());
                else
                    word();
                break;
            }
            case 4: put(uint8_t(0x80 + pick(4))), modrm_imm(); break;
            case 5: put(uint8_t(0x40 + pick(16))); break;  // INC, DEC
            case 6: put(uint8_t(0x50 + pick(8))); break;   // PUSH
            case 7: put(uint8_t(0x58 + pick(8) % 8)); break;  // POP (SP too)
            case 8: put(uint8_t(0x84 + pick(8))), modrm(); break;  // TEST XCHG MOV
            case 9: put(uint8_t(0xB0 + pick(16))), pick(2) ? put(byte()) : word(); break;
            case 10: put(uint8_t(0xC6 + pick(2))), modrm_imm(); break;
            case 11: {  // the unary group: TEST NOT NEG MUL IMUL DIV IDIV
                const uint8_t op = uint8_t(0xF6 + pick(2));
                put(op);
                const uint8_t m = modrm();
                if (((m >> 3) & 7) < 2) (op & 1) ? word() : put(byte());
                break;
            }
            case 12: put(uint8_t(0xD0 + pick(4))), modrm(); break;  // shifts
            case 13: put(uint8_t(0xFE + pick(2))), modrm(); break;  // INC DEC CALL JMP PUSH ...
            case 14: {  // a short jump or Jcc forward, a LOOP, JCXZ
                const uint8_t ops[] = {0xEB, 0xE2, 0xE3, 0xE0, 0xE1};
                put(pick(3) ? uint8_t(0x70 + pick(16)) : ops[pick(5)]);
                put(uint8_t(pick(12)));
                break;
            }
            case 15: {  // string instructions, sometimes repeated
                if (pick(2)) put(pick(2) ? 0xF3 : 0xF2);
                const uint8_t ops[] = {0xA4, 0xA5, 0xA6, 0xA7, 0xAA, 0xAB, 0xAC, 0xAD, 0xAE, 0xAF};
                put(ops[pick(10)]);
                break;
            }
            case 16: {  // flags and the odd ones
                const uint8_t ops[] = {0xF5, 0xF8, 0xF9, 0xFC, 0xFD, 0x98, 0x99, 0x9E, 0x9F, 0x9C,
                                       0x27, 0x2F, 0x37, 0x3F, 0xD6, 0xD7, 0x90, 0xCE, 0x9B, 0xFA, 0xFB};
                put(ops[pick(sizeof ops)]);
                break;
            }
            case 17: {  // POPF of a word with TF set now and then
                put(0xB8 + 1), word(uint16_t(rng_() & (pick(8) == 0 ? 0xFFFF : 0xFEFF)));
                put(0x51), put(0x9D);  // PUSH CX; POPF
                break;
            }
            case 18: {  // ports
                const uint8_t ops[] = {0xE4, 0xE5, 0xE6, 0xE7};
                put(ops[pick(4)]);
                put(uint8_t(0x40 + pick(0x40)));
                break;
            }
            case 19: put(pick(2) ? 0xEC : 0xEE); break;
            case 20: put(0xCD), put(uint8_t(pick(4) ? 0x30 + pick(4) : pick(256))); break;  // INT
            case 21: put(kHostCallOpcode), put(kHostCallModrm), put(uint8_t(pick(4))), put(0); break;
            case 22: {  // a segment register from a few useful values
                const uint16_t values[] = {0x2000, 0x3000, 0xA000, 0xAFFF, 0x0FFF, 0x9000};
                put(0xB8 + 2), word(values[pick(6)]);
                put(0x8E), put(uint8_t(0xC2 | (pick(2) ? 0 : 3) << 3));  // MOV ES/DS, DX
                break;
            }
            case 23: {  // rewrite a byte of the code ahead: MOV BYTE CS:[ahead], imm
                put(0x2E), put(0xC6), put(0x06);
                word(uint16_t(ip_ + 6 + pick(10)));
                put(byte());
                break;
            }
            case 26: {  // far calls, jumps and returns to the code segment
                const uint8_t ops[] = {0x9A, 0xEA, 0xCB, 0xCA};
                const uint8_t op = ops[pick(4)];
                put(op);
                if (op == 0x9A || op == 0xEA) {
                    word(uint16_t(ip_ + 5 + pick(4)));
                    word(kCodeSeg);
                } else if (op == 0xCA) {
                    word(uint16_t(pick(3) * 2));
                }
                break;
            }
            case 27:  // XOR or SUB of a register with itself
                put(pick(2) ? 0x31 : 0x28 + pick(4)), put(uint8_t(0xC0 | pick(8) * 9));
                break;
            case 24: {  // a prefix before anything of the above
                const uint8_t prefixes[] = {0x26, 0x2E, 0x36, 0x3E, 0xF0, 0xF2, 0xF3};
                put(prefixes[pick(7)]);
                return size_t(p_ - code) + instruction(p_, uint16_t(ip_ + (p_ - code)));
            }
            default: {  // LEA, LES/LDS, POP r/m, MOV sreg to r/m, CALL and RET pairs
                const uint8_t ops[] = {0x8D, 0xC4, 0xC5, 0x8F, 0x8C};
                if (pick(6) == 0) {
                    put(0xE8), word(0);  // CALL to the next instruction
                    break;
                }
                if (pick(8) == 0) {
                    put(pick(2) ? 0xC3 : 0xC2);
                    if (p_[-1] == 0xC2) word(uint16_t(pick(4) * 2));
                    break;
                }
                put(ops[pick(5)]);
                modrm();
                break;
            }
        }
        return size_t(p_ - code);
    }

private:
    unsigned pick(unsigned n) { return unsigned(rng_() % n); }
    uint8_t byte() { return uint8_t(rng_()); }
    void put(uint8_t b) { *p_++ = b; }
    void word(uint16_t v) { put(uint8_t(v)), put(uint8_t(v >> 8)); }
    void word() {
        const uint16_t v = pick(4) == 0 ? uint16_t(0xFFFF - pick(3)) : uint16_t(rng_());
        word(v);
    }
    // Register forms half the time; memory forms with every mode.
    uint8_t modrm() {
        uint8_t m = uint8_t(rng_());
        if (pick(2)) m |= 0xC0;
        put(m);
        if ((m >> 6) == 1)
            put(byte());
        else if ((m >> 6) == 2 || ((m >> 6) == 0 && (m & 7) == 6))
            word();
        return m;
    }
    void modrm_imm() {
        const uint8_t op = p_[-1];
        modrm();
        if (op == 0x81 || op == 0xC7)
            word();
        else
            put(byte());
    }

    std::mt19937& rng_;
    uint8_t* p_ = nullptr;
    uint16_t ip_ = 0;
};

// Vectors 0-FFh lead to handlers at F000:n*8 that change a register and
// return: INC DI; IRET. Vectors 30h-33h do more work first.
void install_handlers(std::vector<uint8_t>& ram) {
    for (unsigned n = 0; n < 256; ++n) {
        const uint16_t off = uint16_t(n * 8);
        ram[n * 4] = uint8_t(off);
        ram[n * 4 + 1] = uint8_t(off >> 8);
        ram[n * 4 + 2] = uint8_t(kHandlerSeg);
        ram[n * 4 + 3] = uint8_t(kHandlerSeg >> 8);
        uint8_t* h = ram.data() + linear(kHandlerSeg, off);
        if (n >= 0x30 && n < 0x34) {
            // ADD AX, BX; PUSH AX; POP DX; INC DI; IRET
            const uint8_t code[] = {0x01, 0xD8, 0x50, 0x5A, 0x47, 0xCF};
            std::memcpy(h, code, sizeof code);
        } else {
            h[0] = 0x47;
            h[1] = 0xCF;
        }
    }
    // The nested run's code: ADD [BX+SI], AL (anywhere, code included);
    // INC SI; a host call (stop); INC DI; HLT.
    const uint8_t nested[] = {0x00, 0x00, 0x46, kHostCallOpcode, kHostCallModrm, 1, 0, 0x47, 0xF4};
    std::memcpy(ram.data() + linear(kHandlerSeg, kNestedCode), nested, sizeof nested);
}

TEST(CpuDifferential, GeneratedInstructionStreams) {
    std::mt19937 rng(19);
    for (int stream = 0; stream < 300; ++stream) {
        std::vector<uint8_t> ram(kMemorySize);
        for (auto& b : ram) b = uint8_t(rng());
        install_handlers(ram);
        Generator gen(rng);
        uint8_t* code = ram.data() + linear(kCodeSeg, 0);
        size_t at = 0;
        for (int i = 0; i < 400 && at < 0xF000; ++i) at += gen.instruction(code + at, uint16_t(at));
        code[at] = 0xF4;  // HLT
        Side interp(Core::Interpreter), trans(Core::Translating);
        if (trans.cpu.core() != Core::Translating) GTEST_SKIP() << "no translating core on this host";
        fill_both(interp, trans, ram);
        const std::array<uint16_t, 13> regs = {
            uint16_t(rng()), uint16_t(rng() % 64), uint16_t(rng()), uint16_t(rng()),  // AX CX DX BX
            0xFFF0, uint16_t(rng()), uint16_t(rng()), uint16_t(rng()),                // SP BP SI DI
            0x3000, kCodeSeg, 0x9000, 0x2000, 0};                                     // ES CS SS DS, IP
        set_registers(interp, regs);
        set_registers(trans, regs);
        const std::string d = run_both(interp, trans, rng, 60, 40);
        ASSERT_EQ(d, "") << "stream " << stream;
    }
}

TEST(CpuDifferential, RandomBytesEverywhere) {
    std::mt19937 rng(86);
    for (int round = 0; round < 60; ++round) {
        std::vector<uint8_t> ram(kMemorySize);
        for (auto& b : ram) b = uint8_t(rng());
        // Host calls appear now and then among the random bytes.
        for (int i = 0; i < 2000; ++i) {
            const uint32_t a = rng() % (kMemorySize - 4);
            const uint8_t call[] = {kHostCallOpcode, kHostCallModrm, uint8_t(rng() % 4), 0};
            std::memcpy(ram.data() + a, call, 4);
        }
        Side interp(Core::Interpreter), trans(Core::Translating);
        fill_both(interp, trans, ram);
        std::array<uint16_t, 13> regs;
        for (auto& r : regs) r = uint16_t(rng());
        set_registers(interp, regs);
        set_registers(trans, regs);
        const std::string d = run_both(interp, trans, rng, 80, 200);
        ASSERT_EQ(d, "") << "round " << round;
    }
}

}  // namespace
}  // namespace platform::cpu
