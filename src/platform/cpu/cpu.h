// The 8086 CPU: registers, flags, and the interpreter over the machine's
// memory and port bus. Host calls (FE 38 lo hi) leave the interpreter for a
// C++ routine and come back behind the four bytes.
//
// The arithmetic flags are kept in parts (carry, overflow, auxiliary carry,
// the last result for zero and sign, the byte for parity) so that an ALU
// instruction only stores its parts; flags() assembles the 8086 flag word
// when someone asks for it.
#pragma once

#include <cstdint>
#include <memory>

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

// Which core runs the instructions: the translating core (runs of 8086
// instructions compiled once into host machine code, translator.h) or the
// interpreter, the reference that decodes every instruction afresh. Both
// give the same results; the translator falls back to the interpreter for
// whatever it does not compile, and on hosts where it cannot run.
enum class Core : uint8_t { Translating, Interpreter };

class Translator;

class Cpu {
public:
    Cpu(Memory& memory, PortBus& ports, HostCalls& host_calls, Core core = Core::Translating);
    ~Cpu();
    Cpu(const Cpu&) = delete;
    Cpu& operator=(const Cpu&) = delete;

    // The core asked for at construction; Translating reads Interpreter on
    // a host where translated code cannot run.
    Core core() const;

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
    // A CPU halted by an earlier run resumes behind its HLT. Exceptions
    // thrown by host routines pass through; the registers then hold the
    // state of the host call's moment.
    StopReason run(uint64_t max_instructions = UINT64_MAX);
    // Executes one instruction (with its prefixes), and the single-step
    // trap behind it when TF was set.
    void step();

    // Asks run() to return after the current instruction. Each call of run()
    // consumes one request, so nested runs (a DOS child inside its parent's
    // exec) stop one level at a time.
    void request_stop() {
        stop_requested_ = true;
        attention_ = true;
    }
    bool halted() const { return halted_; }
    void clear_halt() { halted_ = false; }

    // Instructions executed since construction.
    uint64_t instructions() const { return instructions_; }

    Memory& memory() { return memory_; }
    PortBus& ports() { return ports_; }

private:
    friend class Translator;
    friend class BlockCompiler;

    // A decoded ModRM byte; for memory operands seg:off is the address.
    // It is one 64-bit value (byte, segment, offset) so that the compiler
    // keeps it in a machine register instead of building it in memory.
    struct ModRM {
        uint64_t bits;
        ModRM(uint8_t byte, uint16_t seg, uint16_t off)
            : bits(byte | (uint64_t(seg) << 16) | (uint64_t(off) << 32)) {}
        uint8_t byte() const { return uint8_t(bits); }
        uint16_t seg() const { return uint16_t(bits >> 16); }
        uint16_t off() const { return uint16_t(bits >> 32); }
        uint8_t mod() const { return byte() >> 6; }
        uint8_t reg() const { return (byte() >> 3) & 7; }
        uint8_t rm() const { return byte() & 7; }
        bool is_reg() const { return byte() >= 0xC0; }
    };

    // Executes up to `budget` instructions, each with its prefixes and its
    // single-step trap, and stops early behind an instruction that set
    // attention_. Returns the budget left (execute.cpp).
    uint64_t execute(uint64_t budget);
    // The loop itself. With Single set it runs the rest of one instruction
    // (its prefixes already in the prefix state) with byte-wise fetch, for
    // code near a segment's end or the device floor.
    template <bool Single> uint64_t interpret(uint64_t budget);

    // Instruction fetch and operands (decode.h).
    uint8_t fetch8(uint16_t& ip);
    uint16_t fetch16(uint16_t& ip);
    struct LoopFetch;
    struct WindowFetch;
    struct IpFetch;
    template <typename Fetch> ModRM decode_modrm_with(Fetch& code);
    template <typename Fetch> ModRM memory_operand(uint8_t b, Fetch& code);
    uint8_t read8(uint16_t seg, uint16_t off);
    void write8(uint16_t seg, uint16_t off, uint8_t v);
    uint16_t read16(uint16_t seg, uint16_t off);
    void write16(uint16_t seg, uint16_t off, uint16_t v);
    void push(uint16_t v);
    uint16_t pop();
    ModRM decode_modrm(uint16_t& ip);
    uint8_t& reg8(uint8_t r);
    uint8_t read_rm8(const ModRM& m);
    uint16_t read_rm16(const ModRM& m);
    void write_rm8(const ModRM& m, uint8_t v);
    void write_rm16(const ModRM& m, uint16_t v);

    // Arithmetic with flags (alu.h). T is uint8_t or uint16_t.
    template <unsigned Op, typename T> T alu_op(T a, T b);
    template <typename T> T alu(uint8_t op, T a, T b);
    template <typename T> T add(T a, T b, uint32_t carry);
    template <typename T> T sub(T a, T b, uint32_t borrow);
    template <typename T> T logic(T r);
    template <typename T> T inc(T a);
    template <typename T> T dec(T a);
    template <typename T> void set_result(T r);
    bool zf() const;
    bool sf() const;
    bool pf() const;
    bool condition(uint8_t cc) const;

    // Groups and the less common instructions (groups.cpp, bcd.cpp).
    template <typename T> T shift(uint8_t op, T v, unsigned count);
    void group_shift(uint8_t opcode);
    void group_unary8();
    void group_unary16();
    void group_fe();
    void group_ff();
    void daa();
    void das();
    void aaa();
    void aas();
    void aam(uint8_t base);
    void aad(uint8_t base);
    void divide_error();
    template <typename T>
    bool divide(uint32_t dividend, T divisor, bool is_signed, T& quotient, T& remainder);

    // String instructions with their repeat prefixes (string_ops.cpp).
    void string_op(uint8_t opcode);

    // Far transfers shared by several opcodes.
    void far_jump(uint16_t seg, uint16_t off) {
        sregs_[CS] = seg;
        ip_ = off;
    }

    Memory& memory_;
    PortBus& ports_;
    HostCalls& host_calls_;

    uint16_t regs_[8] = {};
    uint16_t sregs_[4] = {};
    uint16_t ip_ = 0;

    // Flag parts. CF and OF are 0 or 1; AF is bit 4 of af_; ZF and SF come
    // from result_ (the last result sign-extended to 32 bits, see alu.h);
    // PF from the parity of parity_byte_. TF, IF and DF sit in control_ at
    // their positions in the flag word.
    uint32_t cf_ = 0;
    uint32_t of_ = 0;
    uint32_t af_ = 0;
    uint32_t result_ = 1;
    uint8_t parity_byte_ = 1;
    uint16_t control_ = 0;

    // Per-instruction prefix state: the segments that DS- and SS-based
    // addresses use (changed by a segment override) and the repeat prefix.
    uint8_t data_seg_ = DS;
    uint8_t stack_seg_ = SS;
    uint8_t repeat_ = 0;            // 0, 0xF2 (REPNE) or 0xF3 (REP/REPE)
    bool entered_interrupt_ = false;  // this instruction entered an interrupt

    bool attention_ = false;  // a stop request or HLT ends the run loop
    bool stop_requested_ = false;
    bool halted_ = false;
    uint64_t instructions_ = 0;

    // What translated code reads and writes beside the registers, through
    // its pointer to this object (translator.h has the protocol).
    struct TranslatedState {
        // The arithmetic flags as the host's flag register has them (CF PF
        // AF ZF SF OF sit at the same bits as in the 8086 flag word); the
        // flag parts above are out of date while translated code runs.
        uint64_t flag_image = 0;
        // Instructions the translated code may still run.
        uint64_t budget = 0;
        // Where the last exit to a known place jumped from, for linking.
        uint8_t* link_site = nullptr;
        // The block that left through a side exit (or that an instruction
        // run by the interpreter rewrote), as its cache key.
        uint32_t exit_block = 0;
        // instructions_ = base_count + start_budget - budget (plus the
        // instructions a block has not run yet) while translated code runs.
        uint64_t base_count = 0;
        uint64_t start_budget = 0;
    };
    TranslatedState translated_;
    // While set, the arithmetic flags are in translated_.flag_image and the
    // flag parts are out of date: the translating core sets it around the
    // instructions and host routines it calls, so that a routine that does
    // not look at the flags costs no conversion. flags() and flag_image()
    // read the image then; set_flags() and the interpreter's entry turn it
    // back into parts.
    bool flags_in_image_ = false;
    // The flag parts from an image of the host's arithmetic flags, and back.
    void load_flag_image(uint64_t image);
    uint64_t flag_image() const;
    void flags_from_image();

    std::unique_ptr<Translator> translator_;  // null for the interpreter
};

}  // namespace platform::cpu
