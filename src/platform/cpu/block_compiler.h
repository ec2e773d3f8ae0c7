// Compiles one block of 8086 instructions into x86-64 code for the
// translating core (translator.h has the rules the code keeps).
//
// Register use inside translated code: R15 holds the Cpu, R14 the base of
// the 1 MiB of RAM, R13, R12 and RBX the linear bases of DS, SS and ES, RBP
// SP while the stack instructions of a block run (the SP cache). The other
// 8086 registers stay in the Cpu object; RAX, RCX, RDX, RSI, RDI and R8-R11
// are scratch.
//
// Flags: the host's flag register holds the 8086's arithmetic flags from
// the last flag-setting instruction until code that clobbers it or may
// leave the block; the compiler saves them into the flag image just before
// that point (one PUSHFQ and POP), and not at all when the next instruction
// sets them again. A conditional jump right behind its compare uses the
// host's flags directly.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/cpu/translator.h"
#include "platform/cpu/x86_assembler.h"

namespace platform::cpu {

// One decoded 8086 instruction.
struct Instruction {
    uint16_t ip = 0;       // of its first byte (a prefix, if any)
    uint8_t length = 0;    // with its prefixes
    uint8_t opcode = 0;
    uint8_t modrm = 0;
    bool has_modrm = false;
    int8_t segment = -1;   // a segment override, or -1
    bool repeat = false;   // an F2h or F3h prefix
    uint16_t disp = 0;     // the memory operand's displacement
    uint16_t imm = 0;      // the first immediate
    uint16_t imm2 = 0;     // the second (a far pointer's segment)
    bool helper = false;   // run by the interpreter
    bool ends_block = false;

    uint8_t mod() const { return modrm >> 6; }
    uint8_t reg() const { return (modrm >> 3) & 7; }
    uint8_t rm() const { return modrm & 7; }
    bool rm_is_reg() const { return modrm >= 0xC0; }
    uint16_t next() const { return uint16_t(ip + length); }
};

class BlockCompiler {
public:
    BlockCompiler(Translator& translator, Block& block, uint8_t* begin, uint8_t* end);

    // Decodes and compiles up to max_count instructions from block's CS:IP.
    // Returns the end of the code written, or nullptr when the first
    // instruction cannot be translated or the code does not fit.
    uint8_t* compile(uint32_t max_count);

private:
    bool decode(uint16_t ip, Instruction& in) const;
    bool compiles_natively(const Instruction& in) const;

    // Emission of the parts of a block.
    void verify_and_count();
    void instruction(const Instruction& in);
    void helper(const Instruction& in);
    void alu(const Instruction& in);
    void group_imm(const Instruction& in);
    void mov(const Instruction& in);
    void stack(const Instruction& in);
    void control(const Instruction& in);
    void unary(const Instruction& in);
    void shift(const Instruction& in);
    void multiply(const Instruction& in);
    void string_move(const Instruction& in);
    void far_control(const Instruction& in);
    void flag_transfer(const Instruction& in);
    void flag_word(x86::Reg out);
    void load_flag_word();
    void store_flag_word();
    void emit_stubs();

    // Operands. Each memory operand is checked before anything of its
    // instruction is stored, so a side exit leaves the state untouched.
    x86::Mem reg16(unsigned r) const;
    x86::Mem reg8(unsigned r) const;
    x86::Mem sreg(unsigned s) const;
    // The effective address (offset) of the ModRM memory operand in EAX,
    // or a constant; then the linear address in `out`, checked for an
    // access of `bytes` (a store also against the rest of the block).
    void offset_of(const Instruction& in);
    void checked_linear(const Instruction& in, unsigned seg, bool constant_offset, uint16_t offset,
                        unsigned bytes, bool store, x86::Reg out);
    x86::Mem rm_operand(const Instruction& in, unsigned bytes, bool store);
    unsigned data_segment(const Instruction& in) const;
    // The `bytes` of stack at SP+delta (SP-2 for a push) as a checked
    // linear address in `out`, with that offset in `offset_out`. Clobbers
    // ECX.
    void stack_slot(int delta, bool store, x86::Reg out, x86::Reg offset_out, unsigned bytes);
    // The linear range [first, end) of this block behind the current
    // instruction, and the side exit of a store into it.
    std::pair<uint32_t, uint32_t> rest_of_block() const;
    void leave_on_store_into_block(x86::Reg out, unsigned bytes);
    void reload_segment_bases();

    // The SP cache: RBP holds SP across the stack instructions of a block
    // (sp_cached_), newer than the Cpu object's copy while sp_dirty_. Any
    // other instruction finds SP written back before it runs, and drops the
    // cache if it may change SP; every exit writes SP back.
    void cache_sp();
    void set_sp(x86::Reg r);
    void flush_sp();
    bool uses_sp_cache(const Instruction& in) const;
    bool may_write_sp(const Instruction& in) const;
    void reload_segment_base(unsigned s);

    // Flags.
    void save_flags();
    void set_pending(bool af_reads_zero);
    void need_carry();
    void need_all_flags();
    // Sets the host's flags so that `x86::NE` means "condition cc holds"
    // (from the flag image), or returns cc itself when the host's flags are
    // the 8086's.
    x86::Cond condition(uint8_t cc);

    // Exits.
    void side_exit_if(x86::Cond c);
    void link_exit(uint16_t ip);
    // To the IP (and CS, unless RSP) in these registers (zero-extended
    // words), through the fast lookup table.
    void indirect_exit(x86::Reg ip, x86::Reg cs);
    // Both ways out of a conditional instruction; `taken` is the jump
    // (or jrcxz) that leads to the target.
    void two_way_exit(uint8_t* taken_rel32, uint16_t target, uint16_t fallthrough);

    Translator& translator_;
    Cpu& cpu_;
    Block& block_;
    x86::Assembler a_;
    std::vector<Instruction> code_;
    HelperSite* sites_ = nullptr;
    unsigned next_site_ = 0;
    unsigned index_ = 0;  // the instruction being compiled
    uint32_t floor_;
    bool pending_ = false;    // the host's flags are newer than the image
    bool af_zero_ = false;    // ... and their AF must read 0
    bool sp_cached_ = false;
    bool sp_dirty_ = false;
    std::vector<bool> sp_dirty_at_;  // at the start of each instruction

    struct SideExit {
        uint8_t* site;
        unsigned index;
    };
    std::vector<SideExit> side_exits_;
    struct LinkExit {
        uint8_t* site;
        uint16_t ip;
    };
    std::vector<LinkExit> link_exits_;
    std::vector<uint8_t*> invalid_exits_;
    std::vector<uint8_t*> budget_exits_;

    // Byte offsets in the Cpu object.
    int32_t regs_, sregs_, ip_, control_, image_, budget_, link_, exit_block_;
};

}  // namespace platform::cpu
