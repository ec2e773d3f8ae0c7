/*
 * Translates a run of 8086 instructions at a block's CS:IP into host x86-64 code. A first pass
 * decodes and picks what the interpreter must run; a second emits the entry check, each
 * instruction and the exit stubs. Emitted code keeps the Cpu in R15, RAM in R14, the DS, SS and ES
 * bases in R13, R12 and RBX, and a cached SP in RBP. Arithmetic flags live in the host's flags
 * while pending_ is set, otherwise in the flag image. An instruction finishes its checks before
 * changing 8086 state, so a side exit can hand it whole to the interpreter.
 */
#include "platform/cpu/block_compiler.h"

#include <cstddef>
#include <cstring>
#include <utility>

namespace platform::cpu {

using namespace x86;

namespace {

// Upper bound on the 8086 code of one block. The entry check compares these bytes on each run, so
// the limit also bounds that cost: 240 bytes take 30 eight-byte compares.
constexpr unsigned kMaxBlockBytes = 240;
// The arithmetic flags, as the flag image holds them.
constexpr uint32_t kImageFlags = CF | PF | AF | ZF | SF | OF;
// Decoding gives up at the fifteenth prefix, which ends the block in front of that instruction.
// The bound also keeps the length of an instruction well within its 8-bit field.
constexpr unsigned kMaxPrefixes = 14;

// Displacement of a Cpu field from the start of the object. Emitted code reaches the field as R15
// plus this value, so the field must lie inside the Cpu itself and not behind a pointer.
int32_t offset_in(const Cpu& cpu, const void* field) {
    return int32_t(static_cast<const char*>(field) - reinterpret_cast<const char*>(&cpu));
}

bool is_prefix(uint8_t b) {
    return b == 0x26 || b == 0x2E || b == 0x36 || b == 0x3E || b == 0xF0 || b == 0xF1 || b == 0xF2 ||
           b == 0xF3;
}

bool has_modrm(uint8_t op) {
    // In the ALU rows below 40h the low three bits choose the form: 0 to 3 take a ModRM byte, 4
    // and 5 work on the accumulator with an immediate, 6 and 7 are one-byte instructions or
    // prefixes.
    if (op < 0x40) return (op & 7) < 4;
    return (op >= 0x80 && op <= 0x8F) || (op >= 0xC4 && op <= 0xC7) || (op >= 0xD0 && op <= 0xD3) ||
           (op >= 0xD8 && op <= 0xDF) || op == 0xF6 || op == 0xF7 || op == 0xFE || op == 0xFF;
}

// Bytes of immediate data behind the opcode and its ModRM operand.
unsigned immediate_bytes(uint8_t op, uint8_t reg) {
    if (op < 0x40) {
        const unsigned form = op & 7;
        return form == 4 ? 1 : form == 5 ? 2 : 0;
    }
    // 60h-6Fh count as short jumps here, like 70h-7Fh, and C0h, C1h, C8h and C9h further down as
    // returns, like C2h, C3h, CAh and CBh. The lengths must agree with that reading, or decoding
    // would lose its place in the code.
    if ((op >= 0x60 && op <= 0x7F) || (op >= 0xB0 && op <= 0xB7) || (op >= 0xE0 && op <= 0xE7)) return 1;
    if (op >= 0xB8 && op <= 0xBF) return 2;
    if (op >= 0xA0 && op <= 0xA3) return 2;
    switch (op) {
        case 0x80: case 0x82: case 0x83: case 0xC6: case 0xA8: case 0xCD: case 0xD4: case 0xD5:
        case 0xEB:
            return 1;
        case 0x81: case 0xC7: case 0xA9: case 0xC0: case 0xC2: case 0xC8: case 0xCA: case 0xE8:
        case 0xE9:
            return 2;
        case 0x9A: case 0xEA: return 4;
        // TEST is the one operation of this group with an immediate, and it answers to both /0 and
        // /1. NOT, NEG, MUL, IMUL, DIV and IDIV have none.
        case 0xF6: return reg < 2 ? 1 : 0;
        case 0xF7: return reg < 2 ? 2 : 0;
        default: return 0;
    }
}

// Instructions behind which the block cannot know where execution goes.
bool ends_block(const Instruction& in) {
    const uint8_t op = in.opcode;
    if (op >= 0x60 && op <= 0x7F) return true;
    switch (op) {
        case 0xEB: case 0xE9: case 0xE8: case 0xC0: case 0xC1: case 0xC2: case 0xC3:
        case 0xE0: case 0xE1: case 0xE2: case 0xE3:
        case 0x9A: case 0xEA: case 0xC8: case 0xC9: case 0xCA: case 0xCB: case 0xCC: case 0xCD:
        case 0xCF: case 0xF4: case 0x0F:
            return true;
        // A load of CS moves execution to another segment, while the rest of the block was decoded
        // under the old one. Loads of the other segment registers let the block go on.
        case 0x8E: return (in.reg() & 3) == CS;
        case 0xFF: return in.reg() >= 2 && in.reg() <= 5;
        default: return false;
    }
}

bool is_logic(unsigned alu_op) { return alu_op == OR || alu_op == AND || alu_op == XOR; }

}  // namespace

BlockCompiler::BlockCompiler(Translator& translator, Block& block, uint8_t* begin, uint8_t* end)
    : translator_(translator),
      cpu_(translator.cpu_),
      block_(block),
      a_(begin, end),
      floor_(translator.cpu_.memory_.device_floor()) {
    // These displacements are worked out once and then built into the emitted instructions, so the
    // translated code is tied to the layout of this Cpu.
    regs_ = offset_in(cpu_, &cpu_.regs_[0]);
    sregs_ = offset_in(cpu_, &cpu_.sregs_[0]);
    ip_ = offset_in(cpu_, &cpu_.ip_);
    control_ = offset_in(cpu_, &cpu_.control_);
    image_ = offset_in(cpu_, &cpu_.translated_.flag_image);
    budget_ = offset_in(cpu_, &cpu_.translated_.budget);
    link_ = offset_in(cpu_, &cpu_.translated_.link_site);
    exit_block_ = offset_in(cpu_, &cpu_.translated_.exit_block);
}

// ---------------------------------------------------------------- decoding

bool BlockCompiler::decode(uint16_t ip, Instruction& in) const {
    const uint8_t* ram = cpu_.memory_.ram();
    const uint32_t base = uint32_t(block_.cs) << 4;
    unsigned pos = 0;
    // Every byte must lie in plain RAM and inside the code segment.
    auto byte = [&](uint8_t& out) {
        // The offset is compared before it is cut to 16 bits, so an instruction that would wrap
        // from FFFFh to 0 fails to decode. An instruction that ends exactly at FFFFh passes, and
        // its next offset is then 0.
        if (uint32_t(ip) + pos >= 0x10000 || base + ip + pos >= floor_) return false;
        out = ram[base + ip + pos];
        ++pos;
        return true;
    };
    auto word = [&](uint16_t& out) {
        uint8_t lo, hi;
        if (!byte(lo) || !byte(hi)) return false;
        out = uint16_t(lo | (hi << 8));
        return true;
    };
    in = Instruction{};
    in.ip = ip;
    uint8_t b;
    for (;;) {
        if (!byte(b)) return false;
        if (!is_prefix(b)) break;
        // pos already counts the prefix just read, so fourteen prefixes pass and the fifteenth
        // makes it 15 and fails. When several segment prefixes are given, the last one wins.
        if (pos > kMaxPrefixes) return false;
        if (b == 0xF2 || b == 0xF3)
            in.repeat = true;
        else if (b != 0xF0 && b != 0xF1)
            in.segment = int8_t((b >> 3) & 3);
    }
    in.opcode = b;
    if (has_modrm(b)) {
        in.has_modrm = true;
        if (!byte(in.modrm)) return false;
        if (b == kHostCallOpcode && in.modrm == kHostCallModrm) {
            // The host call: FE 38 lo hi.
            uint16_t number;
            if (!word(number)) return false;
            in.imm = number;
            in.length = uint8_t(pos);
            return true;
        }
        // The byte displacement is sign-extended to 16 bits: F0h becomes FFF0h, which is -16 in
        // the wrapping offset arithmetic. Mode 0 with r/m 6 has no base register and reads a full
        // 16-bit address instead.
        if (in.mod() == 1) {
            uint8_t d;
            if (!byte(d)) return false;
            in.disp = uint16_t(int16_t(int8_t(d)));
        } else if (in.mod() == 2 || (in.mod() == 0 && in.rm() == 6)) {
            if (!word(in.disp)) return false;
        }
    }
    // Instructions without a ModRM byte leave in.modrm at zero and reg() at 0. That does no harm,
    // since only F6h and F7h look at the field, and they have the byte.
    switch (immediate_bytes(b, in.reg())) {
        case 1: {
            uint8_t v;
            if (!byte(v)) return false;
            // 83h and the jumps sign-extend their byte.
            in.imm = (b == 0x83 || (b >= 0x60 && b <= 0x7F) || (b >= 0xE0 && b <= 0xE3) || b == 0xEB)
                         ? uint16_t(int16_t(int8_t(v)))
                         : v;
            break;
        }
        case 2:
            if (!word(in.imm)) return false;
            break;
        case 4:
            if (!word(in.imm) || !word(in.imm2)) return false;
            break;
        default: break;
    }
    in.length = uint8_t(pos);
    return true;
}

// Decides between emitted code and a call to the interpreter. An address listed in helper_sites_
// goes to the interpreter whatever its opcode is, so the same bytes can compile differently from
// one translation to the next.
bool BlockCompiler::compiles_natively(const Instruction& in) const {
    // MOVS and STOS, repeated or not, and LODS alone.
    const uint8_t sop = in.opcode;
    if (sop == 0xA4 || sop == 0xA5 || sop == 0xAA || sop == 0xAB || ((sop == 0xAC || sop == 0xAD) && !in.repeat))
        return translator_.helper_sites_.count(linear(block_.cs, in.ip)) == 0;
    // Apart from the string instructions handled above, an instruction under a repeat prefix is
    // left to the interpreter, because the emitters below do not look at the prefix.
    if (in.repeat) return false;
    if (translator_.helper_sites_.count(linear(block_.cs, in.ip)) != 0) return false;
    const uint8_t op = in.opcode;
    if (op < 0x40) {
        if ((op & 7) < 6) return true;
        return op == 0x06 || op == 0x0E || op == 0x16 || op == 0x1E || op == 0x07 || op == 0x17 ||
               op == 0x1F;
    }
    if (op < 0x80) return true;  // INC DEC PUSH POP of a register, the jumps
    if (op >= 0x88 && op <= 0x8D) return true;
    if (op >= 0x90 && op <= 0x99) return true;
    if (op >= 0xA0 && op <= 0xA3) return true;
    if (op >= 0xB0 && op <= 0xBF) return true;
    switch (op) {
        case 0x80: case 0x81: case 0x82: case 0x83: case 0x84: case 0x85: case 0x86: case 0x87:
        case 0x8F: case 0x9B: case 0xA8: case 0xA9: case 0xC0: case 0xC1: case 0xC2: case 0xC3:
        case 0xC6: case 0xC7: case 0xE0: case 0xE1: case 0xE2: case 0xE3: case 0xE8: case 0xE9:
        case 0xEB: case 0xF5: case 0xF8: case 0xF9: case 0xFA: case 0xFB: case 0xFC: case 0xFD:
            return true;
        case 0x8E: return (in.reg() & 3) != CS;
        case 0x9A: case 0xEA: case 0xC8: case 0xC9: case 0xCA: case 0xCB: case 0xCF: case 0x9C:
        case 0x9D: case 0x9E: case 0x9F:
            return true;
        // The emitted INT reads its vector from RAM with no range check. That needs the whole
        // table, 256 entries of 4 bytes or 400h bytes, to lie below the device floor.
        case 0xCC: case 0xCD: return floor_ >= 0x400;  // the vector table in plain RAM
        case 0xD0: case 0xD1: return in.reg() != 6;
        // /6 and /7 are DIV and IDIV, which can raise a divide error, so the interpreter runs
        // them.
        case 0xF6: case 0xF7: return in.reg() < 6;
        case 0xFE: return in.modrm != kHostCallModrm && in.reg() < 2;
        // The far forms need a memory operand.
        case 0xFF: return in.reg() != 7 && (!in.rm_is_reg() || (in.reg() != 3 && in.reg() != 5));
        default: return false;
    }
}

// ---------------------------------------------------------------- the block

uint8_t* BlockCompiler::compile(uint32_t max_count) {
    uint16_t ip = block_.ip;
    unsigned bytes = 0;
    unsigned helpers = 0;
    while (code_.size() < max_count) {
        Instruction in;
        // An instruction that cannot be decoded ends the block in front of it. If it is the first
        // one, code_ stays empty and compile() returns null, so the caller gets no translation for
        // this address.
        if (!decode(ip, in)) break;
        if (bytes + in.length > kMaxBlockBytes && !code_.empty()) break;
        in.helper = !compiles_natively(in);
        in.ends_block = ends_block(in);
        // This count sets the room reserved for helper sites below. It must equal the number of
        // helper() calls in the second pass, which holds because both go by in.helper.
        helpers += in.helper;
        code_.push_back(in);
        bytes += in.length;
        ip = in.next();
        // An offset of 0 means the instruction ended at FFFFh. The next one lies at the start of
        // the segment and not behind this one in linear memory, so the block, kept as one
        // contiguous range of bytes, has to stop.
        if (in.ends_block || ip == 0) break;
    }
    if (code_.empty()) return nullptr;
    block_.linear = linear(block_.cs, block_.ip);
    block_.count = uint16_t(code_.size());
    // This copy of the source bytes is what verify_and_count() builds into the entry check, and
    // its size gives rest_of_block() the end of the block.
    block_.bytes.assign(cpu_.memory_.ram() + block_.linear, cpu_.memory_.ram() + block_.linear + bytes);

    // The helper sites come first, then the code.
    uint8_t* start = a_.here();
    block_.region = start;
    // Rounds up to a multiple of 16 for the helper sites, which are written through a plain
    // pointer: a start ending in 3h gets 13 filler bytes. The filler is the host's breakpoint
    // opcode, so a stray jump into it traps.
    const uintptr_t aligned = (reinterpret_cast<uintptr_t>(start) + 15) & ~uintptr_t(15);
    for (uintptr_t p = reinterpret_cast<uintptr_t>(start); p < aligned; ++p) a_.byte(0xCC);
    sites_ = reinterpret_cast<HelperSite*>(a_.here());
    for (size_t i = 0; i < helpers * sizeof(HelperSite); ++i) a_.byte(0);
    // The sites must be known to fit before helper() writes into them through sites_. Running out
    // of room later is caught by the check at the end of compile().
    if (!a_.ok()) return nullptr;
    block_.code = a_.here();

    verify_and_count();
    for (index_ = 0; index_ < code_.size(); ++index_) instruction(code_[index_]);
    const Instruction& last = code_.back();
    // A block cut short by the size, the instruction limit or an undecodable instruction continues
    // at the next offset through an ordinary link exit. The flags are saved first because the
    // entry check of the following block destroys the host's flags.
    if (!last.ends_block) {
        save_flags();
        link_exit(last.next());
    }
    emit_stubs();
    return a_.ok() ? a_.here() : nullptr;
}

// Entry: the block's bytes must be those it was compiled from, and the
// budget must cover all of its instructions.
void BlockCompiler::verify_and_count() {
    // Compares with the widest step that still fits, then with 4, 2 and 1 bytes: 15 bytes take one
    // compare of each width. The expected values are immediates in the code, so the check needs no
    // second copy in memory. It runs at each entry and overwrites RAX and the host flags.
    const std::vector<uint8_t>& b = block_.bytes;
    size_t i = 0;
    auto at_code = [&](size_t n) { return at(R14, int32_t(block_.linear + n)); };
    for (; b.size() - i >= 8; i += 8) {
        uint64_t v;
        std::memcpy(&v, b.data() + i, 8);
        a_.mov_imm64(RAX, v);
        a_.alu_store(CMP, 64, at_code(i), RAX);
        invalid_exits_.push_back(a_.jcc(NE));
    }
    if (b.size() - i >= 4) {
        uint32_t v;
        std::memcpy(&v, b.data() + i, 4);
        a_.alu_imm(CMP, 32, at_code(i), v);
        invalid_exits_.push_back(a_.jcc(NE));
        i += 4;
    }
    if (b.size() - i >= 2) {
        uint16_t v;
        std::memcpy(&v, b.data() + i, 2);
        a_.alu_imm(CMP, 16, at_code(i), v);
        invalid_exits_.push_back(a_.jcc(NE));
        i += 2;
    }
    if (b.size() - i >= 1) {
        a_.alu_imm(CMP, 8, at_code(i), b[i]);
        invalid_exits_.push_back(a_.jcc(NE));
    }
    // The whole block is paid for at once. A borrow means the budget was smaller than the block's
    // count, and the stub puts the amount back before leaving; a budget equal to the count passes.
    // Leaving early later on refunds the instructions that did not run.
    a_.alu_imm(SUB, 64, at(R15, budget_), block_.count);
    budget_exits_.push_back(a_.jcc(B));
}

void BlockCompiler::instruction(const Instruction& in) {
    // Code that reads SP from the register array needs it up to date, so a dirty cached value is
    // written back first. If the instruction may also change SP there, RBP would go stale and the
    // cache is dropped; a mere reader such as MOV BX, SP keeps it.
    if (in.helper || !uses_sp_cache(in)) {
        flush_sp();
        if (in.helper || may_write_sp(in)) sp_cached_ = false;
    }
    // Records whether RBP is newer than the stored SP when this instruction starts. A side exit
    // returns to exactly that state, and its stub is emitted much later, when sp_dirty_ no longer
    // tells.
    sp_dirty_at_.push_back(sp_dirty_);
    if (in.helper) return helper(in);
    const uint8_t op = in.opcode;
    if (op < 0x40 && (op & 7) < 6) return alu(in);
    if (op < 0x40) return stack(in);  // PUSH and POP of segment registers
    if (op < 0x50) return unary(in);  // INC and DEC of a register
    if (op < 0x60) return stack(in);
    if (op < 0x80) return control(in);
    switch (op) {
        case 0x80: case 0x81: case 0x82: case 0x83: return group_imm(in);
        case 0x84: case 0x85: case 0xA8: case 0xA9: return alu(in);
        case 0x8F: return stack(in);
        case 0xD0: case 0xD1: return shift(in);
        case 0xF6: case 0xF7:
            if (in.reg() < 2) return alu(in);
            if (in.reg() < 4) return unary(in);
            return multiply(in);
        case 0xFE: return unary(in);
        case 0xFF:
            if (in.reg() < 2) return unary(in);
            if (in.reg() == 6) return stack(in);
            if (in.reg() == 3 || in.reg() == 5) return far_control(in);
            return control(in);
        case 0xC0: case 0xC1: case 0xC2: case 0xC3: case 0xE0: case 0xE1: case 0xE2: case 0xE3:
        case 0xE8: case 0xE9: case 0xEB:
            return control(in);
        case 0x9A: case 0xEA: case 0xC8: case 0xC9: case 0xCA: case 0xCB: case 0xCC: case 0xCD:
        case 0xCF:
            return far_control(in);
        case 0x9C: case 0x9D: case 0x9E: case 0x9F: return flag_transfer(in);
        case 0xA4: case 0xA5: case 0xAA: case 0xAB: case 0xAC: case 0xAD: return string_move(in);
        case 0xF5: case 0xF8: case 0xF9:
            // CMC, CLC, STC change CF alone.
            if (pending_) {
                // The carry is in the host's flags here, and the matching host instruction changes
                // it without disturbing the other pending flags.
                if (op == 0xF5) a_.cmc();
                if (op == 0xF8) a_.clc();
                if (op == 0xF9) a_.stc();
            } else {
                // CF is bit 0 of the flag image, so XOR 01h flips it, AND FEh clears it and OR 01h
                // sets it.
                const Alu how = op == 0xF5 ? XOR : op == 0xF8 ? AND : OR;
                a_.alu_imm(how, 8, at(R15, image_), op == 0xF8 ? 0xFE : 0x01);
            }
            return;
        case 0xFA: case 0xFB: case 0xFC: case 0xFD: {
            // AND and OR on memory overwrite the host's flags, so pending arithmetic flags must
            // reach the image first.
            save_flags();
            const uint16_t bit = op < 0xFC ? IF : DF;
            if (op & 1)
                a_.alu_imm(OR, 16, at(R15, control_), bit);
            else
                a_.alu_imm(AND, 16, at(R15, control_), uint16_t(~bit));
            return;
        }
        case 0x90: case 0x9B: return;  // NOP, WAIT
        default: return mov(in);
    }
}

// An instruction the interpreter runs in place.
void BlockCompiler::helper(const Instruction& in) {
    HelperSite& site = sites_[next_site_++];
    site.block = &block_;
    site.ip = in.ip;
    site.next_ip = in.next();
    // Tells how many instructions of the block are still to come after this one: the first of ten
    // has 9 left. The budget was charged for the full block at entry, so an early end has to be
    // accounted for from this number.
    site.left_after = uint16_t(code_.size() - index_ - 1);
    site.rest_offset = uint16_t(in.next() - block_.ip);
    site.ends_block = in.ends_block;
    // A host call with prefixes decodes as well but is longer than four bytes, and is then left to
    // the interpreter as an ordinary instruction.
    site.host_call = in.opcode == kHostCallOpcode && in.modrm == kHostCallModrm && in.length == 4;
    site.routine = in.imm;
    save_flags();
    a_.mov_reg(64, RDI, R15);
    a_.mov_imm64(RSI, reinterpret_cast<uint64_t>(&site));
    a_.call(reinterpret_cast<const void*>(&Translator::run_helper));
    if (in.ends_block) {
        a_.jmp(translator_.epilogue_);
        return;
    }
    // A nonzero result from the helper leaves the block. Otherwise execution goes on in place, and
    // the segment bases are loaded again because the interpreted instruction may have changed a
    // segment register.
    a_.test_reg(32, RAX, RAX);
    a_.jcc(NE, translator_.epilogue_);
    reload_segment_bases();
}

// ---------------------------------------------------------------- operands

Mem BlockCompiler::reg16(unsigned r) const { return at(R15, regs_ + int32_t(2 * r)); }
// The 8086 numbers the byte registers AL, CL, DL, BL, AH, CH, DH, BH, while memory holds each word
// low byte first. The low two bits pick the word and the top bit its half: AH, number 4, gives
// byte 1, and BH, number 7, gives byte 7.
Mem BlockCompiler::reg8(unsigned r) const {
    return at(R15, regs_ + int32_t(((r & 3) << 1) | (r >> 2)));
}
Mem BlockCompiler::sreg(unsigned s) const { return at(R15, sregs_ + int32_t(2 * s)); }

unsigned BlockCompiler::data_segment(const Instruction& in) const {
    return in.segment >= 0 ? unsigned(in.segment) : unsigned(DS);
}

// Leaves the 16-bit offset, zero-extended, in EAX and may overwrite ECX. Only moves and LEA are
// emitted, so pending host flags survive, which the LEA instruction relies on. A direct address
// (mode 0, r/m 6) must be handled by the caller, since the table would take BP for it.
void BlockCompiler::offset_of(const Instruction& in) {
    static const int8_t kBase[8] = {BX, BX, BP, BP, SI, DI, BP, BX};
    static const int8_t kIndex[8] = {SI, DI, SI, DI, -1, -1, -1, -1};
    const unsigned rm = in.rm();
    const int32_t disp = in.mod() == 0 ? 0 : int32_t(int16_t(in.disp));
    a_.movzx(16, RAX, reg16(unsigned(kBase[rm])));
    if (kIndex[rm] >= 0) {
        a_.movzx(16, RCX, reg16(unsigned(kIndex[rm])));
        a_.lea(RAX, at(RAX, RCX, disp));
        // Offsets wrap within 64 KB: BX = FFF0h and SI = 0020h add up to 10010h, and the cut to 16
        // bits leaves 0010h.
        a_.movzx_reg(16, RAX, RAX);
    } else if (disp != 0) {
        a_.lea(RAX, at(RAX, disp));
        a_.movzx_reg(16, RAX, RAX);
    }
}

// The linear address of seg:offset (offset in EAX unless constant) in
// `out`, with the side exits that keep translated code in plain RAM.
// Clobbers ECX.
void BlockCompiler::checked_linear(const Instruction& in, unsigned seg, bool constant_offset,
                                   uint16_t offset, unsigned bytes, bool store, Reg out) {
    (void)in;
    // CS is fixed for the life of the block, so its base is a constant in the code. The other
    // three come from the registers that hold segment times 16, which must be reloaded whenever a
    // segment register changes.
    if (seg == CS) {
        const int32_t base = int32_t(uint32_t(block_.cs) << 4);
        if (constant_offset)
            a_.mov_imm32(out, uint32_t(base + offset));
        else
            a_.lea(out, at(RAX, base));
    } else {
        const Reg base = seg == DS ? R13 : seg == SS ? R12 : RBX;
        a_.lea(out, constant_offset ? at(base, offset) : at(base, RAX, 0));
    }
    // The last byte has to lie below the device floor. For a word the limit is floor - 1, so an
    // address of floor - 2 passes and floor - 1 leaves for the interpreter.
    a_.alu_imm_reg(CMP, 32, out, floor_ - bytes + 1);
    side_exit_if(AE);
    if (bytes > 1) {
        // A word at offset FFFFh takes its second byte from offset 0.
        if (constant_offset) {
            // With a constant offset the wrap is known now, so the exit becomes an unconditional
            // jump and the code emitted behind it for this instruction is not reached.
            if (offset > 0x10000 - bytes) side_exits_.push_back({a_.jmp(), index_});
        } else {
            a_.alu_imm_reg(CMP, 32, RAX, 0x10000 - bytes);
            side_exit_if(A);
        }
    }
    if (store) leave_on_store_into_block(out, bytes);
}

// The linear bytes of this block behind the instruction being compiled.
std::pair<uint32_t, uint32_t> BlockCompiler::rest_of_block() const {
    return {block_.linear + uint16_t(code_[index_].next() - block_.ip),
            block_.linear + uint32_t(block_.bytes.size())};
}

// A store of `bytes` at the linear address in `out` into the rest of this
// block leaves before it. Clobbers ECX.
void BlockCompiler::leave_on_store_into_block(Reg out, unsigned bytes) {
    // Nothing is checked when no bytes follow the instruction. Changes to bytes that have already
    // run are found by the entry check the next time the block is entered.
    const auto [lo, hi] = rest_of_block();
    if (lo >= hi) return;
    // One unsigned compare covers both ends. With the rest at 1000h-100Fh and a word store, first
    // is 0FFFh and the width 11h: a store at 0FFFh gives 0 and leaves, one at 0FFEh wraps to
    // FFFFFFFFh and stays, and one at 1010h gives 11h and stays.
    const uint32_t first = lo - (bytes - 1);
    a_.lea(RCX, at(out, -int32_t(first)));
    a_.alu_imm_reg(CMP, 32, RCX, hi - first);
    side_exit_if(B);
}

// Returns where the r/m operand lives. A register costs no code and keeps pending flags; a memory
// operand saves the flags, runs the checks, leaves the linear address in RDX and may overwrite RAX
// and RCX. Callers therefore load their other operand afterwards. Pass store as true for an
// operand that will be written, or a write into the running block goes unnoticed.
Mem BlockCompiler::rm_operand(const Instruction& in, unsigned bytes, bool store) {
    if (in.rm_is_reg()) return bytes == 1 ? reg8(in.rm()) : reg16(in.rm());
    save_flags();
    const bool direct = in.mod() == 0 && in.rm() == 6;
    unsigned seg = data_segment(in);
    // Forms based on BP address the stack segment unless a prefix names another one. Mode 0 with
    // r/m 6 is a plain address without BP and stays with DS.
    if (!direct && in.segment < 0 && (in.rm() == 2 || in.rm() == 3 || in.rm() == 6)) seg = SS;
    if (!direct) offset_of(in);
    checked_linear(in, seg, direct, in.disp, bytes, store, RDX);
    return at(R14, RDX, 0);
}

// Computes the stack address at SP + delta without moving SP: the linear address goes to out, the
// 16-bit offset to offset_out. Callers commit SP with set_sp() after this has returned, so a side
// exit taken here still finds the old SP. A store also overwrites RCX.
void BlockCompiler::stack_slot(int delta, bool store, Reg out, Reg offset_out, unsigned bytes) {
    save_flags();
    cache_sp();
    if (delta != 0) {
        a_.lea(offset_out, at(RBP, delta));
        a_.movzx_reg(16, offset_out, offset_out);
    } else {
        a_.mov_reg(32, offset_out, RBP);
    }
    a_.lea(out, at(R12, offset_out, 0));
    a_.alu_imm_reg(CMP, 32, out, floor_ - bytes + 1);
    side_exit_if(AE);
    // The slots must not wrap at the segment's end.
    a_.alu_imm_reg(CMP, 32, offset_out, 0x10000 - bytes);
    // A push at SP = 0 uses offset FFFEh and passes. At SP = 1 the offset is FFFFh, the word would
    // straddle the end of the segment, and the interpreter takes over.
    side_exit_if(A);
    if (store) leave_on_store_into_block(out, bytes);
}

// The shift changes the host's flags, so pending flags must have been saved before this is called.
void BlockCompiler::reload_segment_base(unsigned s) {
    const Reg r = s == DS ? R13 : s == SS ? R12 : RBX;
    a_.movzx(16, r, sreg(s));
    a_.shl(r, 4);
}

void BlockCompiler::reload_segment_bases() {
    reload_segment_base(ES);
    reload_segment_base(SS);
    reload_segment_base(DS);
}

// ---------------------------------------------------------------- the SP cache

void BlockCompiler::cache_sp() {
    if (sp_cached_) return;
    a_.movzx(16, RBP, reg16(SP));
    sp_cached_ = true;
}

// Takes the low 16 bits of r, so callers may pass a sum that ran past FFFFh. Memory is not updated
// until flush_sp(), which lets a run of pushes and pops do without the stores in between.
void BlockCompiler::set_sp(Reg r) {
    a_.movzx_reg(16, RBP, r);
    sp_cached_ = true;
    sp_dirty_ = true;
}

// Emits a plain store, which leaves pending host flags intact. RBP stays valid afterwards, so the
// cache is kept and only the dirty mark goes.
void BlockCompiler::flush_sp() {
    if (!sp_dirty_) return;
    a_.mov_store(16, reg16(SP), RBP);
    sp_dirty_ = false;
}

// The stack instructions, INC and DEC of SP and the immediate group on SP
// work on the cached SP.
bool BlockCompiler::uses_sp_cache(const Instruction& in) const {
    const uint8_t op = in.opcode;
    if (op >= 0x50 && op <= 0x5F) return true;
    switch (op) {
        case 0x06: case 0x0E: case 0x16: case 0x1E: case 0x07: case 0x17: case 0x1F: case 0x44:
        case 0x4C: case 0x8F: case 0x9A: case 0x9C: case 0x9D: case 0xC0: case 0xC1: case 0xC2:
        case 0xC3: case 0xC8: case 0xC9: case 0xCA: case 0xCB: case 0xCC: case 0xCD: case 0xCF:
        case 0xE8:
            return true;
        case 0x81: case 0x83: return in.rm_is_reg() && in.rm() == SP;
        case 0xFF: return in.reg() == 2 || in.reg() == 3 || in.reg() == 6;
        default: return false;
    }
}

// Whether an instruction that works on SP in memory may change it.
bool BlockCompiler::may_write_sp(const Instruction& in) const {
    const uint8_t op = in.opcode;
    const bool rm_sp = in.has_modrm && in.rm_is_reg() && in.rm() == SP;
    if ((op < 0x40 && (op & 7) < 4) || (op >= 0x88 && op <= 0x8B)) {
        // A word destination: the ModRM register for 01h/89h-style forms,
        // the reg field for 03h/8Bh-style ones. CMP writes nothing.
        if (!(op & 1) || (op < 0x40 && (op >> 3) == 7)) return false;
        return (op & 2) ? in.reg() == SP : rm_sp;
    }
    if (op == 0x94 || op == 0xBC) return true;  // XCHG AX, SP; MOV SP, imm
    // Errs on the side of yes: any other ModRM instruction that names register number 4 in either
    // field counts, even where that number means AH or an operation. A wrong yes costs one reload
    // of SP, while a wrong no would leave a stale value in RBP.
    return in.has_modrm && (rm_sp || in.reg() == SP);
}

// ---------------------------------------------------------------- flags

void BlockCompiler::save_flags() {
    // Moves the flags from the host into the image, once; a second call emits nothing. It must
    // come before emitted code that compares, shifts or adds for its own purposes, and before the
    // block is left.
    if (!pending_) return;
    a_.pushfq();
    a_.pop_mem(at(R15, image_));
    // The host leaves AF undefined after logic operations and shifts, so it is cleared by hand in
    // the image.
    if (af_zero_) a_.alu_imm(AND, 8, at(R15, image_), uint8_t(~AF));
    pending_ = false;
    af_zero_ = false;
}

// To be called directly after the instruction that produced the flags. It drops whatever the image
// held, so the host must by then have all of the arithmetic flags right, CF included.
void BlockCompiler::set_pending(bool af_reads_zero) {
    pending_ = true;
    af_zero_ = af_reads_zero;
}

// CF as the 8086 has it in the host's carry, for ADC, SBB, and INC and DEC
// (which keep it).
void BlockCompiler::need_carry() {
    // Copies bit 0 of the image into the host's carry. While flags are pending the carry is
    // already there, provided the operands were fetched with moves that do not touch it.
    if (!pending_) a_.bt(at(R15, image_), 0);
}

void BlockCompiler::need_all_flags() {
    if (pending_) return;
    a_.push_mem(at(R15, image_));
    a_.popfq();
    pending_ = true;
    af_zero_ = false;
}

Cond BlockCompiler::condition(uint8_t cc) {
    // The host numbers its conditions like the low four bits of the 8086 jump opcodes, so a
    // pending flag state can be tested with the same number.
    if (pending_) return Cond(cc);
    const Mem image = at(R15, image_);
    const bool negate = cc & 1;
    switch (cc >> 1) {
        // A test of the image leaves the host's zero flag clear when the wanted bit is set. The
        // caller therefore branches on NE, or on E for the negated odd-numbered conditions.
        case 0: a_.test_imm(32, image, OF); break;
        case 1: a_.test_imm(8, image, CF); break;
        case 2: a_.test_imm(8, image, ZF); break;
        case 3: a_.test_imm(8, image, CF | ZF); break;
        case 4: a_.test_imm(8, image, SF); break;
        case 5: a_.test_imm(8, image, PF); break;
        default: {
            // L: SF != OF; LE: that or ZF. OF (bit 11) moves to bit 7.
            a_.mov_load(32, RAX, image);
            a_.mov_reg(32, RCX, RAX);
            a_.shr(RCX, 4);
            a_.alu_reg(XOR, 32, RCX, RAX);
            a_.alu_imm_reg(AND, 32, RCX, SF);
            if ((cc >> 1) == 7) {
                a_.alu_imm_reg(AND, 32, RAX, ZF);
                a_.alu_reg(OR, 32, RCX, RAX);
            } else {
                a_.test_reg(32, RCX, RCX);
            }
            break;
        }
    }
    return negate ? E : NE;
}

// ---------------------------------------------------------------- exits

void BlockCompiler::side_exit_if(Cond c) { side_exits_.push_back({a_.jcc(c), index_}); }

// Emits a jump that at first leads to a stub of this block. The arithmetic flags must already be
// in the image, because the jump's target does not expect them in the host.
void BlockCompiler::link_exit(uint16_t ip) {
    flush_sp();
    link_exits_.push_back({a_.jmp(), ip});
}

// Leaves for an address known only at run time, by looking it up in the fast table and jumping
// straight to the code found there. Passing RSP as cs means that CS is still that of the block,
// which lets its share of slot and key be computed now.
void BlockCompiler::indirect_exit(Reg ip, Reg cs) {
    save_flags();
    flush_sp();
    a_.mov_store(16, at(R15, ip_), ip);
    // The fast table's slot (linear address & its size) and key (CS:IP + 1).
    if (cs == RSP) {
        const uint32_t cs_base = uint32_t(block_.cs) << 4;
        // The slot is the linear address modulo the table size, and masking the constant base
        // early does not change it because the mask is applied again after the sum. The mask works
        // for a table size that is a power of two.
        a_.lea(RAX, at(ip, int32_t(cs_base & (Translator::kFastSlots - 1))));
        a_.mov_imm64(R8, (uint64_t(block_.cs) << 16) + 1);
    } else {
        a_.mov_reg(32, RAX, cs);
        a_.shl(RAX, 4);
        a_.alu_reg(ADD, 32, RAX, ip);
        // The key is CS in the upper half plus IP plus 1: 1234:0010 gives 12340011h, and 0000:0000
        // gives 1 and not 0.
        a_.mov_reg(32, R8, cs);
        a_.shift_imm(64, 4, R8, 16);
        a_.alu_imm_reg(ADD, 64, R8, 1);
    }
    a_.alu_imm_reg(AND, 32, RAX, Translator::kFastSlots - 1);
    // An entry takes 16 bytes, the key first and the code address 8 bytes behind it. When the key
    // differs, IP has already been stored and the dispatcher finds the way.
    a_.shl(RAX, 4);
    a_.alu_reg(ADD, 64, R8, ip);
    a_.mov_imm64(RDX, reinterpret_cast<uint64_t>(translator_.fast_.get()));
    a_.alu_load(CMP, 64, R8, at(RDX, RAX, 0));
    uint8_t* miss = a_.jcc(NE);
    a_.jmp_mem(at(RDX, RAX, 8));
    Assembler::patch_rel32(miss, a_.here());
    a_.mov_imm32(RAX, uint32_t(Exit::Dispatch));
    a_.jmp(translator_.epilogue_);
}

void BlockCompiler::two_way_exit(uint8_t* taken_rel32, uint16_t target, uint16_t fallthrough) {
    // The two paths are emitted one after the other, but each starts at run time from the state at
    // the branch. The saved copies restore that state for the second path; without them it would
    // skip saving its flags and writing back SP.
    const bool pending = pending_, af_zero = af_zero_, sp_dirty = sp_dirty_;
    save_flags();
    link_exit(fallthrough);
    Assembler::patch_rel32(taken_rel32, a_.here());
    pending_ = pending;
    af_zero_ = af_zero;
    sp_dirty_ = sp_dirty;
    save_flags();
    link_exit(target);
}

void BlockCompiler::emit_stubs() {
    const uint8_t* epilogue = translator_.epilogue_;
    if (!invalid_exits_.empty()) {
        for (uint8_t* site : invalid_exits_)
            if (a_.ok()) Assembler::patch_rel32(site, a_.here());
        // The entry check fails before the budget is charged, so this stub refunds nothing. It
        // stores the block's own start as IP, where execution is to resume.
        a_.mov_store_imm(16, at(R15, ip_), block_.ip);
        a_.mov_imm32(RAX, uint32_t(Exit::Invalid));
        a_.jmp(epilogue);
    }
    for (uint8_t* site : budget_exits_)
        if (a_.ok()) Assembler::patch_rel32(site, a_.here());
    a_.alu_imm(ADD, 64, at(R15, budget_), block_.count);
    a_.mov_store_imm(16, at(R15, ip_), block_.ip);
    a_.mov_imm32(RAX, uint32_t(Exit::Budget));
    a_.jmp(epilogue);
    // One stub for each instruction that may leave through a side exit.
    std::vector<const uint8_t*> stub_of(code_.size(), nullptr);
    for (const SideExit& e : side_exits_) {
        if (stub_of[e.index] == nullptr) {
            stub_of[e.index] = a_.here();
            // Brings memory to the state before the instruction. SP is written if it was dirty
            // then, and the refund covers this instruction and those behind it: leaving at index 3
            // of a block of 10 gives back 7. The flags are already in the image, since side exits
            // are emitted after save_flags().
            if (sp_dirty_at_[e.index]) a_.mov_store(16, reg16(SP), RBP);
            a_.alu_imm(ADD, 64, at(R15, budget_), block_.count - e.index);
            a_.mov_store_imm(16, at(R15, ip_), code_[e.index].ip);
            a_.mov_store_imm(32, at(R15, exit_block_), Block::key(block_.cs, block_.ip));
            a_.mov_imm32(RAX, uint32_t(Exit::Interpret));
            a_.jmp(epilogue);
        }
        if (a_.ok()) Assembler::patch_rel32(e.site, stub_of[e.index]);
    }
    for (const LinkExit& e : link_exits_) {
        if (a_.ok()) Assembler::patch_rel32(e.site, a_.here());
        a_.mov_store_imm(16, at(R15, ip_), e.ip);
        // Hands over the place of the jump along with the target IP, so the exit can be told apart
        // from the others of this block and the jump itself can be redirected.
        a_.mov_imm64(RAX, reinterpret_cast<uint64_t>(e.site));
        a_.mov_store(64, at(R15, link_), RAX);
        a_.mov_imm32(RAX, uint32_t(Exit::Link));
        a_.jmp(epilogue);
    }
}

// ---------------------------------------------------------------- instructions

// ALU block 00h-3Dh and TEST (84h, 85h, A8h, A9h, F6h/F7h /0 /1).
void BlockCompiler::alu(const Instruction& in) {
    const uint8_t op = in.opcode;
    Alu how;
    unsigned form;
    if (op < 0x40) {
        how = Alu(op >> 3);
        form = op & 7;
    } else {
        how = AND;  // TEST: AND without a store
        // Maps the TEST opcodes onto the form numbers of the ALU rows, with bit 0 still meaning a
        // word: A9h becomes form 5 and F6h becomes form 6, the immediate against r/m.
        form = op == 0x84 || op == 0x85 ? (op & 1) : op == 0xA8 || op == 0xA9 ? 4 + (op & 1) : 6 + (op & 1);
    }
    const bool test = op >= 0x40;
    const unsigned bits = (form & 1) ? 16 : 8;
    if (!test && (how == XOR || how == SUB) && form < 4 && in.rm_is_reg() && in.rm() == in.reg()) {
        // XOR or SUB of a register with itself: zero, and flags known now
        // (ZF and PF set, the others clear).
        if (bits == 8)
            a_.mov_store_imm(8, reg8(in.rm()), 0);
        else
            a_.mov_store_imm(16, reg16(in.rm()), 0);
        // The result does not depend on the old flags, so pending ones are dropped and the known
        // value 44h goes straight into the image.
        pending_ = af_zero_ = false;
        a_.mov_store_imm(64, at(R15, image_), ZF | PF);
        return;
    }
    const unsigned bytes = bits / 8;
    const bool writes = !test && how != CMP;
    auto reg = [&](unsigned r) { return bits == 8 ? reg8(r) : reg16(r); };
    auto carry_in = [&] {
        if (how == ADC || how == SBB) need_carry();
    };
    switch (form) {
        case 0: case 1: {
            const Mem dst = rm_operand(in, bytes, writes);
            a_.movzx(bits, RCX, reg(in.reg()));
            // The carry is fetched last, just before the operation. rm_operand() may have saved
            // the flags and used the host's for its checks, and the load of the second operand
            // does not disturb the carry.
            carry_in();
            if (test)
                a_.test_store(bits, dst, RCX);
            else
                a_.alu_store(how, bits, dst, RCX);
            break;
        }
        case 2: case 3: {
            const Mem src = rm_operand(in, bytes, false);
            a_.movzx(bits, RCX, src);
            carry_in();
            a_.alu_store(how, bits, reg(in.reg()), RCX);
            break;
        }
        case 4: case 5:
            carry_in();
            if (test)
                a_.test_imm(bits, reg(AX), in.imm);
            else
                a_.alu_imm(how, bits, reg(AX), in.imm);
            break;
        default: {  // F6h/F7h /0 /1: TEST r/m, imm
            const Mem dst = rm_operand(in, bytes, false);
            a_.test_imm(bits, dst, in.imm);
            break;
        }
    }
    set_pending(test || is_logic(how));
}

void BlockCompiler::group_imm(const Instruction& in) {
    const Alu how = Alu(in.reg());
    const unsigned bits = (in.opcode & 1) ? 16 : 8;
    if (bits == 16 && in.rm_is_reg() && in.rm() == SP) {
        // ADD SP, imm and the like work on the cached SP.
        cache_sp();
        if (how == ADC || how == SBB) need_carry();
        // A 16-bit operation leaves the upper bits of RBP alone. They are zero from the
        // zero-extending load, so the cached SP stays usable in address sums.
        a_.alu_imm_reg(how, 16, RBP, in.imm);
        if (how != CMP) sp_dirty_ = true;
        return set_pending(is_logic(how));
    }
    const Mem dst = rm_operand(in, bits / 8, how != CMP);
    if (how == ADC || how == SBB) need_carry();
    a_.alu_imm(how, bits, dst, in.imm);
    set_pending(is_logic(how));
}

void BlockCompiler::mov(const Instruction& in) {
    const uint8_t op = in.opcode;
    if (op >= 0xB0 && op <= 0xB7) return a_.mov_store_imm(8, reg8(op & 7), in.imm);
    if (op >= 0xB8 && op <= 0xBF) return a_.mov_store_imm(16, reg16(op & 7), in.imm);
    if (op >= 0x91 && op <= 0x97) {
        // Both registers are read before either is written. For XCHG AX, SP the stored SP is
        // current here, because instruction() has flushed it and dropped the cache.
        a_.movzx(16, RCX, reg16(AX));
        a_.movzx(16, RSI, reg16(op & 7));
        a_.mov_store(16, reg16(AX), RSI);
        a_.mov_store(16, reg16(op & 7), RCX);
        return;
    }
    switch (op) {
        case 0x88: case 0x89: {
            const unsigned bits = op == 0x88 ? 8 : 16;
            const Mem dst = rm_operand(in, bits / 8, true);
            a_.movzx(bits, RCX, bits == 8 ? reg8(in.reg()) : reg16(in.reg()));
            a_.mov_store(bits, dst, RCX);
            return;
        }
        case 0x8A: case 0x8B: {
            const unsigned bits = op == 0x8A ? 8 : 16;
            const Mem src = rm_operand(in, bits / 8, false);
            a_.movzx(bits, RCX, src);
            a_.mov_store(bits, bits == 8 ? reg8(in.reg()) : reg16(in.reg()), RCX);
            return;
        }
        case 0x86: case 0x87: {
            const unsigned bits = op == 0x86 ? 8 : 16;
            const Mem other = rm_operand(in, bits / 8, true);
            const Mem r = bits == 8 ? reg8(in.reg()) : reg16(in.reg());
            a_.movzx(bits, RCX, other);
            a_.movzx(bits, RSI, r);
            a_.mov_store(bits, other, RSI);
            a_.mov_store(bits, r, RCX);
            return;
        }
        case 0x8C: {
            const Mem dst = rm_operand(in, 2, true);
            a_.movzx(16, RCX, sreg(in.reg() & 3));
            a_.mov_store(16, dst, RCX);
            return;
        }
        case 0x8E: {
            const unsigned s = in.reg() & 3;
            const Mem src = rm_operand(in, 2, false);
            a_.movzx(16, RCX, src);
            a_.mov_store(16, sreg(s), RCX);
            // Register loads up to here leave pending flags alone, but recomputing the base
            // shifts. The base register must follow the segment register at once, as later memory
            // operands use it unchecked.
            save_flags();
            reload_segment_base(s);
            return;
        }
        case 0x8D:
            // LEA of a register operand has no address to load.
            if (in.rm_is_reg()) return;
            if (in.mod() == 0 && in.rm() == 6) return a_.mov_store_imm(16, reg16(in.reg()), in.disp);
            offset_of(in);
            a_.mov_store(16, reg16(in.reg()), RAX);
            return;
        case 0xA0: case 0xA1: case 0xA2: case 0xA3: {
            const unsigned bits = (op & 1) ? 16 : 8;
            const bool store = op >= 0xA2;
            save_flags();
            checked_linear(in, data_segment(in), true, in.imm, bits / 8, store, RDX);
            const Mem m = at(R14, RDX, 0);
            const Mem acc = bits == 8 ? reg8(AL) : reg16(AX);
            a_.movzx(bits, RCX, store ? acc : m);
            a_.mov_store(bits, store ? m : acc, RCX);
            return;
        }
        case 0xC6: case 0xC7: {
            const unsigned bits = op == 0xC6 ? 8 : 16;
            const Mem dst = rm_operand(in, bits / 8, true);
            a_.mov_store_imm(bits, dst, in.imm);
            return;
        }
        case 0x98:  // CBW
            a_.movsx(8, RCX, reg8(AL));
            a_.mov_store(16, reg16(AX), RCX);
            return;
        case 0x99:  // CWD
            save_flags();
            a_.movsx(16, RCX, reg16(AX));
            // The arithmetic shift fills the low word with the sign: AX = 8000h is extended to
            // FFFF8000h, becomes FFFFFFFFh, and DX gets FFFFh. AX = 7FFFh gives 0.
            a_.shift_imm(32, 7, RCX, 16);
            a_.mov_store(16, reg16(DX), RCX);
            return;
        default: return;
    }
}

void BlockCompiler::stack(const Instruction& in) {
    const uint8_t op = in.opcode;
    auto push_value = [&](Reg value) {
        stack_slot(-2, true, RDX, RSI, 2);
        a_.mov_store(16, at(R14, RDX, 0), value);
        set_sp(RSI);
    };
    // POP SP leaves SP at the popped word.
    auto pop_into = [&](const Mem& dst, bool into_sp) {
        // Address and limits come first, then the read, then the new SP, and the destination last.
        // A side exit can occur only in the first step, when nothing has changed yet.
        stack_slot(0, false, RDX, RSI, 2);
        a_.movzx(16, RCX, at(R14, RDX, 0));
        if (into_sp) return set_sp(RCX);
        a_.lea(RSI, at(RSI, 2));
        set_sp(RSI);
        a_.mov_store(16, dst, RCX);
    };
    if (op >= 0x50 && op <= 0x57) {
        // PUSH SP pushes SP as it is after the push.
        const unsigned r = op & 7;
        stack_slot(-2, true, RDX, RSI, 2);
        if (r == SP)
            a_.mov_store(16, at(R14, RDX, 0), RSI);
        else {
            a_.movzx(16, RCX, reg16(r));
            a_.mov_store(16, at(R14, RDX, 0), RCX);
        }
        set_sp(RSI);
        return;
    }
    if (op >= 0x58 && op <= 0x5F) return pop_into(reg16(op & 7), (op & 7) == SP);
    switch (op) {
        case 0x06: case 0x0E: case 0x16: case 0x1E:
            stack_slot(-2, true, RDX, RSI, 2);
            a_.movzx(16, RCX, sreg(op >> 3));
            a_.mov_store(16, at(R14, RDX, 0), RCX);
            set_sp(RSI);
            return;
        case 0x07: case 0x17: case 0x1F:
            pop_into(sreg(op >> 3), false);
            reload_segment_base(op >> 3);
            return;
        case 0x8F:
            if (in.rm_is_reg()) return pop_into(reg16(in.rm()), in.rm() == SP);
            {
                const Mem dst = rm_operand(in, 2, true);  // in RDX
                // Both addresses are checked before SP moves or the destination is written. If
                // either check fails, the interpreter repeats the complete POP.
                a_.mov_reg(32, RDI, RDX);
                stack_slot(0, false, R8, RSI, 2);
                a_.movzx(16, RCX, at(R14, R8, 0));
                a_.lea(RSI, at(RSI, 2));
                set_sp(RSI);
                (void)dst;
                a_.mov_store(16, at(R14, RDI, 0), RCX);
            }
            return;
        default:  // FF /6: PUSH r/m
            if (in.rm_is_reg()) {
                if (in.rm() == SP) {
                    stack_slot(-2, true, RDX, RSI, 2);
                    a_.mov_store(16, at(R14, RDX, 0), RSI);
                    set_sp(RSI);
                    return;
                }
                // The value waits in RDI because preparing the stack slot uses RCX, RDX and RSI.
                a_.movzx(16, RDI, reg16(in.rm()));
            } else {
                const Mem src = rm_operand(in, 2, false);
                a_.movzx(16, RDI, src);
            }
            push_value(RDI);
            return;
    }
}

void BlockCompiler::control(const Instruction& in) {
    const uint8_t op = in.opcode;
    const uint16_t next = in.next();
    // The immediate was sign-extended when decoded, and the sum wraps at 16 bits: a jump of -2
    // from a next offset of 0102h leads to 0100h.
    const uint16_t target = uint16_t(next + in.imm);
    if (op >= 0x60 && op <= 0x7F) {
        const Cond c = condition(op & 15);
        return two_way_exit(a_.jcc(c), target, next);
    }
    switch (op) {
        case 0xEB: case 0xE9:
            save_flags();
            return link_exit(target);
        case 0xE8:
            stack_slot(-2, true, RDX, RSI, 2);
            a_.mov_store_imm(16, at(R14, RDX, 0), next);
            set_sp(RSI);
            return link_exit(target);
        case 0xC0: case 0xC1: case 0xC2: case 0xC3:
            stack_slot(0, false, RDX, RSI, 2);
            a_.movzx(16, RDI, at(R14, RDX, 0));
            // The even opcodes carry a count of bytes to drop besides the return address, so RET 4
            // adds 6 to SP. The odd ones add 2.
            a_.lea(RSI, at(RSI, (op & 1) ? 2 : 2 + int32_t(in.imm)));
            set_sp(RSI);
            return indirect_exit(RDI, RSP);
        case 0xE3: {
            // JCXZ
            a_.movzx(16, RCX, reg16(CX));
            uint8_t* to_taken = a_.jrcxz();
            uint8_t* to_fall = a_.jmp();
            Assembler::patch_rel8(to_taken, a_.here());
            // Loading CX and JRCXZ leave the host's flags alone, so pending flags are still there
            // on both paths. Each path saves them itself, and the compile-time state is put back
            // for the second one.
            const bool pending = pending_, af_zero = af_zero_;
            save_flags();
            link_exit(target);
            Assembler::patch_rel32(to_fall, a_.here());
            pending_ = pending;
            af_zero_ = af_zero;
            save_flags();
            return link_exit(next);
        }
        case 0xE0: case 0xE1: case 0xE2: {
            // LOOPNZ, LOOPZ, LOOP: CX counts down without touching the flags.
            a_.movzx(16, RCX, reg16(CX));
            a_.lea(RCX, at(RCX, -1));
            a_.mov_store(16, reg16(CX), RCX);
            // JRCXZ looks at the full register, so the count has to be cut to 16 bits first. CX =
            // 1 becomes 0 and falls through; CX = 0 becomes FFFFh and loops.
            a_.movzx_reg(16, RCX, RCX);
            uint8_t* zero = a_.jrcxz();
            uint8_t* unmet = nullptr;
            if (op != 0xE2) {
                // LOOPZ (E1h) goes on while ZF is set, LOOPNZ while it is clear.
                Cond fall;
                if (pending_) {
                    fall = op == 0xE1 ? NE : E;
                } else {
                    // Testing the image turns the sense round: the host's zero flag comes out set
                    // when the 8086's ZF is clear. Hence the opposite condition from the pending
                    // case.
                    a_.test_imm(8, at(R15, image_), ZF);
                    fall = op == 0xE1 ? E : NE;
                }
                unmet = a_.jcc(fall);
            }
            uint8_t* taken = a_.jmp();
            Assembler::patch_rel8(zero, a_.here());
            if (unmet != nullptr) Assembler::patch_rel32(unmet, a_.here());
            const bool pending = pending_, af_zero = af_zero_;
            save_flags();
            link_exit(next);
            Assembler::patch_rel32(taken, a_.here());
            pending_ = pending;
            af_zero_ = af_zero;
            save_flags();
            return link_exit(target);
        }
        default: {  // FF /2 CALL r/m, FF /4 JMP r/m
            if (in.rm_is_reg()) {
                // The target is taken before the return address is pushed, so CALL SP goes to the
                // old SP. RBP is used when it is cached, because the stored SP may be out of date.
                if (in.rm() == SP && sp_cached_)
                    a_.mov_reg(32, RDI, RBP);
                else
                    a_.movzx(16, RDI, reg16(in.rm()));
            } else {
                const Mem src = rm_operand(in, 2, false);
                a_.movzx(16, RDI, src);
            }
            if (in.reg() == 2) {
                stack_slot(-2, true, RDX, RSI, 2);
                a_.mov_store_imm(16, at(R14, RDX, 0), next);
                set_sp(RSI);
            }
            return indirect_exit(RDI, RSP);
        }
    }
}

// The flag word as PUSHF pushes it, in `out`. Clobbers ECX.
void BlockCompiler::flag_word(Reg out) {
    save_flags();
    a_.mov_load(32, out, at(R15, image_));
    // A saved image holds the complete host flag word, so bits that are not arithmetic flags are
    // masked off before the control flags are merged in.
    a_.alu_imm_reg(AND, 32, out, kImageFlags);
    a_.movzx(16, RCX, at(R15, control_));
    a_.alu_reg(OR, 32, out, RCX);
    a_.alu_imm_reg(OR, 32, out, kFlagsFixedOn);
}

// The flag word in EAX, checked for TF (a side exit: the interpreter takes
// the trap's way), into the flag image and the control flags.
void BlockCompiler::load_flag_word() {
    // Must run before SP, CS or the flags change: with TF set the whole instruction is repeated by
    // the interpreter.
    a_.test_imm_reg(32, RAX, TF);
    side_exit_if(NE);
}

void BlockCompiler::store_flag_word() {
    a_.mov_reg(32, RCX, RAX);
    a_.alu_imm_reg(AND, 32, RCX, kImageFlags);
    a_.mov_store(64, at(R15, image_), RCX);
    // TF is known to be clear at this point, so keeping IF and DF alone loses nothing.
    a_.alu_imm_reg(AND, 32, RAX, IF | DF);
    a_.mov_store(16, at(R15, control_), RAX);
}

// PUSHF, POPF, SAHF, LAHF.
void BlockCompiler::flag_transfer(const Instruction& in) {
    switch (in.opcode) {
        case 0x9C:
            stack_slot(-2, true, RDX, RSI, 2);
            flag_word(RAX);
            a_.mov_store(16, at(R14, RDX, 0), RAX);
            set_sp(RSI);
            return;
        case 0x9D:
            stack_slot(0, false, RDX, RSI, 2);
            a_.movzx(16, RAX, at(R14, RDX, 0));
            load_flag_word();
            a_.lea(RSI, at(RSI, 2));
            set_sp(RSI);
            store_flag_word();
            return;
        case 0x9E:  // SAHF: SF ZF AF PF CF from AH
            save_flags();
            a_.movzx(8, RAX, reg8(AH));
            a_.alu_imm_reg(AND, 32, RAX, SF | ZF | AF | PF | CF);
            a_.mov_load(32, RCX, at(R15, image_));
            // OF is not among the flags that AH carries, so its old value is kept from the image.
            a_.alu_imm_reg(AND, 32, RCX, OF);
            a_.alu_reg(OR, 32, RCX, RAX);
            a_.mov_store(64, at(R15, image_), RCX);
            return;
        default:  // LAHF
            flag_word(RAX);
            a_.mov_store(8, reg8(AH), RAX);
            return;
    }
}

// Far calls, jumps and returns, INT and IRET.
void BlockCompiler::far_control(const Instruction& in) {
    const uint8_t op = in.opcode;
    const uint16_t next = in.next();
    switch (op) {
        case 0x9A:  // CALL far: CS then IP go on the stack
            stack_slot(-4, true, RDX, RSI, 4);
            a_.mov_store_imm(16, at(R14, RDX, 0), next);
            a_.mov_store_imm(16, at(R14, RDX, 2), block_.cs);
            set_sp(RSI);
            a_.mov_store_imm(16, sreg(CS), in.imm2);
            return link_exit(in.imm);
        case 0xEA:
            // The other far transfers save the flags while preparing the stack. This one touches
            // no stack and has to do it itself.
            save_flags();
            a_.mov_store_imm(16, sreg(CS), in.imm2);
            return link_exit(in.imm);
        case 0xC8: case 0xC9: case 0xCA: case 0xCB:  // RETF, RETF imm
            stack_slot(0, false, RDX, RSI, 4);
            a_.movzx(16, RDI, at(R14, RDX, 0));
            a_.movzx(16, R9, at(R14, RDX, 2));
            // RETF 4 adds 8 to SP: 4 for IP and CS and 4 for the count.
            a_.lea(RSI, at(RSI, (op & 1) ? 4 : 4 + int32_t(in.imm)));
            set_sp(RSI);
            a_.mov_store(16, sreg(CS), R9);
            return indirect_exit(RDI, R9);
        case 0xCC: case 0xCD: {
            // INT: the flags, CS and IP on the stack, IF (and TF) clear, the
            // vector table's CS:IP.
            const uint32_t vector = op == 0xCC ? 3 * 4 : uint32_t(in.imm) * 4;
            stack_slot(-6, true, RDX, RSI, 6);
            flag_word(RAX);
            a_.mov_store(16, at(R14, RDX, 4), RAX);
            a_.mov_store_imm(16, at(R14, RDX, 2), block_.cs);
            a_.mov_store_imm(16, at(R14, RDX, 0), next);
            set_sp(RSI);
            // The flag word is pushed before IF and TF are cleared, so that IRET brings the
            // caller's IF back.
            a_.alu_imm(AND, 16, at(R15, control_), uint16_t(~(IF | TF)));
            a_.movzx(16, RDI, at(R14, int32_t(vector)));
            a_.movzx(16, R9, at(R14, int32_t(vector + 2)));
            a_.mov_store(16, sreg(CS), R9);
            return indirect_exit(RDI, R9);
        }
        case 0xCF:  // IRET
            stack_slot(0, false, RDX, RSI, 6);
            a_.movzx(16, RDI, at(R14, RDX, 0));
            a_.movzx(16, R9, at(R14, RDX, 2));
            a_.movzx(16, RAX, at(R14, RDX, 4));
            load_flag_word();
            a_.lea(RSI, at(RSI, 6));
            set_sp(RSI);
            a_.mov_store(16, sreg(CS), R9);
            store_flag_word();
            return indirect_exit(RDI, R9);
        default: {  // FF /3 CALL far [mem], FF /5 JMP far [mem]
            const Mem src = rm_operand(in, 4, false);
            // Offset and segment are both read before the return address is pushed, so a stack
            // that overlaps the pointer cannot change the target.
            a_.movzx(16, RDI, src);
            a_.movzx(16, R9, at(R14, RDX, 2));
            if (in.reg() == 3) {
                stack_slot(-4, true, R8, RSI, 4);
                a_.mov_store_imm(16, at(R14, R8, 0), next);
                a_.mov_store_imm(16, at(R14, R8, 2), block_.cs);
                set_sp(RSI);
            }
            a_.mov_store(16, sreg(CS), R9);
            return indirect_exit(RDI, R9);
        }
    }
}

// INC, DEC (40h-4Fh, FEh/FFh /0 /1), NOT and NEG (F6h/F7h /2 /3).
void BlockCompiler::unary(const Instruction& in) {
    const uint8_t op = in.opcode;
    if (op < 0x50) {
        if ((op & 7) == SP) {
            cache_sp();
            // INC and DEC keep CF on the host as well. With the old carry loaded first, the host's
            // flags are complete afterwards and can be taken as pending in full.
            need_carry();
            a_.unary_reg(16, 0xFE, op < 0x48 ? 0 : 1, RBP);
            sp_dirty_ = true;
            return set_pending(false);
        }
        need_carry();
        a_.unary(16, 0xFE, op < 0x48 ? 0 : 1, reg16(op & 7));
        return set_pending(false);
    }
    const unsigned bits = (op & 1) ? 16 : 8;
    const Mem m = rm_operand(in, bits / 8, true);
    if (op == 0xFE || op == 0xFF) {
        need_carry();
        a_.unary(bits, 0xFE, in.reg(), m);
        return set_pending(false);
    }
    a_.unary(bits, 0xF6, in.reg(), m);
    // NOT changes no flags on the host either, so pending flags of an earlier instruction remain
    // valid for a register operand.
    if (in.reg() == 3) set_pending(false);  // NEG; NOT leaves the flags alone
}

// MOVS, STOS (with or without a repeat prefix) and LODS, when the
// direction flag is clear and every byte they touch lies in plain RAM
// without a wrap at a segment's end, and the stores miss the rest of the
// running block; otherwise the interpreter runs them (a side exit). The
// host's own string instructions then do the work, with the 8086's
// sequential semantics for overlapping moves.
void BlockCompiler::string_move(const Instruction& in) {
    const uint8_t op = in.opcode;
    const unsigned bits = (op & 1) ? 16 : 8;
    const bool moves = op == 0xA4 || op == 0xA5, loads = op == 0xAC || op == 0xAD;
    save_flags();
    // The host instructions run upwards, so a set direction flag goes to the interpreter.
    a_.test_imm(16, at(R15, control_), DF);
    side_exit_if(NE);
    if (in.repeat)
        a_.movzx(16, RCX, reg16(CX));
    else
        a_.mov_imm32(RCX, 1);
    // R8 is the byte count, twice RCX for words: CX = 100h with MOVSW gives 200h. Without a prefix
    // the count is 1, so one path serves both cases.
    a_.lea(R8, bits == 16 ? at(RCX, RCX, 0) : at(RCX, 0));  // bytes
    // A range of R8 bytes at offset `offset` of the segment with linear base
    // `base`: its linear address in `out`.
    auto checked_range = [&](Reg offset, Reg out, bool store) {
        // The end is exclusive, so a range may finish exactly at 10000h or at the device floor. A
        // repeat count of 0 gives an empty range and moves nothing.
        a_.lea(RAX, at(offset, R8, 0));
        a_.alu_imm_reg(CMP, 32, RAX, 0x10000);
        side_exit_if(A);
        a_.lea(RAX, at(out, R8, 0));
        a_.alu_imm_reg(CMP, 32, RAX, floor_);
        side_exit_if(A);
        const auto [lo, hi] = rest_of_block();
        if (store && lo < hi) {
            // The range misses the rest of the block if it starts at or above hi, or if its end is
            // not above lo. Anything else overlaps and is left to the interpreter.
            a_.alu_imm_reg(CMP, 32, out, hi);
            uint8_t* above = a_.jcc(AE);
            a_.alu_imm_reg(CMP, 32, RAX, lo);
            side_exit_if(A);
            Assembler::patch_rel32(above, a_.here());
        }
    };
    auto linear_of = [&](unsigned seg, Reg offset, Reg out) {
        if (seg == CS)
            a_.lea(out, at(offset, int32_t(uint32_t(block_.cs) << 4)));
        else
            a_.lea(out, at(seg == DS ? R13 : seg == SS ? R12 : RBX, offset, 0));
    };
    if (!loads) {
        a_.movzx(16, RDI, reg16(DI));
        // The destination is in ES whatever prefix is given; an override applies to the source
        // alone.
        linear_of(ES, RDI, RDX);
        checked_range(RDI, RDX, true);
    }
    if (!(op == 0xAA || op == 0xAB)) {
        a_.movzx(16, RSI, reg16(SI));
        linear_of(data_segment(in), RSI, R9);
        checked_range(RSI, R9, false);
    }
    if (loads) {
        a_.movzx(bits, RAX, at(R14, R9, 0));
        a_.mov_store(bits, bits == 8 ? reg8(AL) : reg16(AX), RAX);
    } else {
        a_.lea64(RDI, at(R14, RDX, 0));
        if (moves) {
            a_.lea64(RSI, at(R14, R9, 0));
            a_.rep_movs(bits);
        } else {
            a_.movzx(16, RAX, reg16(AX));
            a_.rep_stos(bits);
        }
        // The 16-bit addition wraps as the 8086's index does: a range that ends at the top of the
        // segment leaves DI at 0.
        a_.alu_store(ADD, 16, reg16(DI), R8);
    }
    if (!(op == 0xAA || op == 0xAB)) a_.alu_store(ADD, 16, reg16(SI), R8);
    if (in.repeat) a_.mov_store_imm(16, reg16(CX), 0);
}

// MUL and IMUL (F6h/F7h /4 /5). CF and OF tell whether the product needs
// its high half; SF, ZF and PF are those of the high half (AH or DX), as
// the 8086 leaves them; AF stays as it was.
void BlockCompiler::multiply(const Instruction& in) {
    const unsigned bits = (in.opcode & 1) ? 16 : 8;
    const Mem src = rm_operand(in, bits / 8, false);
    save_flags();
    a_.movzx(bits, RCX, src);
    a_.movzx(bits, RAX, reg16(AX));
    a_.unary_reg(bits, 0xF6, in.reg(), RCX);  // into AX, or DX:AX
    // The carry must be caught before the shift and the tests below overwrite it. MOV and SETcc
    // leave the flags alone.
    a_.setcc(B, RCX);
    if (bits == 8) {
        a_.mov_store(16, reg16(AX), RAX);
        a_.shr(RAX, 8);
        a_.test_reg(8, RAX, RAX);
    } else {
        a_.mov_store(16, reg16(AX), RAX);
        a_.mov_store(16, reg16(DX), RDX);
        a_.test_reg(16, RDX, RDX);
    }
    a_.pushfq();
    a_.pop(RAX);
    a_.alu_imm_reg(AND, 32, RAX, SF | ZF | PF);
    a_.movzx_reg(8, RCX, RCX);
    // CF is bit 0 and OF bit 11, so one copy is shifted into place. AL = 10h times 10h gives AX =
    // 0100h: both are set, AH = 1 has ZF, SF and PF clear, and the image becomes 801h plus the old
    // AF.
    a_.mov_reg(32, RDX, RCX);
    a_.shl(RDX, 11);
    a_.alu_reg(OR, 32, RCX, RDX);  // CF and OF
    a_.alu_reg(OR, 32, RAX, RCX);
    a_.mov_load(32, RCX, at(R15, image_));
    a_.alu_imm_reg(AND, 32, RCX, AF);
    a_.alu_reg(OR, 32, RAX, RCX);
    a_.mov_store(64, at(R15, image_), RAX);
}

// Shifts and rotates by one (D0h/D1h).
void BlockCompiler::shift(const Instruction& in) {
    const unsigned bits = (in.opcode & 1) ? 16 : 8;
    const Mem m = rm_operand(in, bits / 8, true);
    const unsigned ext = in.reg();
    // Rotates change CF and OF alone (RCL and RCR read CF too).
    if (ext < 4) need_all_flags();
    a_.shift1(bits, uint8_t(ext), m);
    // A shift defines its own flags, with AF read as zero. After a rotate the host holds the
    // earlier flags with CF and OF renewed, and need_all_flags() has already marked them pending.
    if (ext >= 4) set_pending(true);
}

}  // namespace platform::cpu
