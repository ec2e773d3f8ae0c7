// A small x86-64 assembler for the translating core: the instruction forms
// its translations use, written straight into executable memory. Jumps to
// places not yet known are emitted with a 32-bit displacement and patched
// once the place is known (patch_rel32).
#pragma once

#include <cstdint>
#include <cstring>

namespace platform::cpu::x86 {

enum Reg : uint8_t { RAX, RCX, RDX, RBX, RSP, RBP, RSI, RDI, R8, R9, R10, R11, R12, R13, R14, R15 };

// A memory operand [base + index*scale + disp]; index RSP means none.
struct Mem {
    Reg base;
    Reg index = RSP;
    uint8_t scale = 1;
    int32_t disp = 0;
};
inline Mem at(Reg base, int32_t disp = 0) { return {base, RSP, 1, disp}; }
inline Mem at(Reg base, Reg index, int32_t disp) { return {base, index, 1, disp}; }

// Condition codes in the order of the Jcc opcodes (the 8086's order too).
enum Cond : uint8_t { O, NO, B, AE, E, NE, BE, A, S, NS, P, NP, L, GE, LE, G };

// The eight ALU operations in opcode order.
enum Alu : uint8_t { ADD, OR, ADC, SBB, AND, SUB, XOR, CMP };

class Assembler {
public:
    Assembler(uint8_t* begin, uint8_t* end) : p_(begin), end_(end) {}

    uint8_t* here() const { return p_; }
    // False once an instruction did not fit; the caller then drops the code.
    bool ok() const { return ok_; }

    void byte(uint8_t b) {
        if (p_ >= end_) {
            ok_ = false;
            return;
        }
        *p_++ = b;
    }
    void u16(uint16_t v) { byte(uint8_t(v)), byte(uint8_t(v >> 8)); }
    void u32(uint32_t v) { u16(uint16_t(v)), u16(uint16_t(v >> 16)); }
    void u64(uint64_t v) { u32(uint32_t(v)), u32(uint32_t(v >> 32)); }

    // Operand sizes in bits: 8, 16, 32 or 64.
    // mov reg, [mem] / mov [mem], reg / mov [mem], imm
    void mov_load(unsigned bits, Reg r, const Mem& m) { op_rm(bits, bits == 8 ? 0x8A : 0x8B, r, m); }
    void mov_store(unsigned bits, const Mem& m, Reg r) { op_rm(bits, bits == 8 ? 0x88 : 0x89, r, m); }
    void mov_store_imm(unsigned bits, const Mem& m, uint32_t imm) {
        op_rm(bits, bits == 8 ? 0xC6 : 0xC7, Reg(0), m);
        immediate(bits == 64 ? 32 : bits, imm);
    }
    void mov_reg(unsigned bits, Reg dst, Reg src) { op_rr(bits, bits == 8 ? 0x8A : 0x8B, dst, src); }
    void mov_imm32(Reg r, uint32_t imm) {
        rex(false, 0, 0, r);
        byte(uint8_t(0xB8 + (r & 7)));
        u32(imm);
    }
    void mov_imm64(Reg r, uint64_t imm) {
        rex(true, 0, 0, r);
        byte(uint8_t(0xB8 + (r & 7)));
        u64(imm);
    }
    // movzx / movsx reg32, byte or word [mem] or register
    void movzx(unsigned from_bits, Reg r, const Mem& m) { op_rm0f(from_bits == 8 ? 0xB6 : 0xB7, r, m); }
    void movsx(unsigned from_bits, Reg r, const Mem& m) { op_rm0f(from_bits == 8 ? 0xBE : 0xBF, r, m); }
    void movzx_reg(unsigned from_bits, Reg dst, Reg src) { op_rr0f(from_bits == 8 ? 0xB6 : 0xB7, dst, src); }
    void movsx_reg(unsigned from_bits, Reg dst, Reg src) { op_rr0f(from_bits == 8 ? 0xBE : 0xBF, dst, src); }
    void lea(Reg r, const Mem& m) { op_rm(32, 0x8D, r, m); }
    void lea64(Reg r, const Mem& m) { op_rm(64, 0x8D, r, m); }
    // REP MOVS / REP STOS of bytes or words (RSI, RDI, RCX as the host has
    // them; the direction flag is clear).
    void rep_movs(unsigned bits) {
        byte(0xF3);
        if (bits == 16) byte(0x66);
        byte(bits == 8 ? 0xA4 : 0xA5);
    }
    void rep_stos(unsigned bits) {
        byte(0xF3);
        if (bits == 16) byte(0x66);
        byte(bits == 8 ? 0xAA : 0xAB);
    }

    // ALU with a memory or register destination.
    void alu_store(Alu op, unsigned bits, const Mem& m, Reg r) {
        op_rm(bits, uint8_t(op * 8 + (bits == 8 ? 0 : 1)), r, m);
    }
    void alu_load(Alu op, unsigned bits, Reg r, const Mem& m) {
        op_rm(bits, uint8_t(op * 8 + (bits == 8 ? 2 : 3)), r, m);
    }
    void alu_reg(Alu op, unsigned bits, Reg dst, Reg src) {
        op_rr(bits, uint8_t(op * 8 + (bits == 8 ? 2 : 3)), dst, src);
    }
    void alu_imm(Alu op, unsigned bits, const Mem& m, uint32_t imm) {
        imm_group(op, bits, [&](uint8_t opc) { op_rm(bits, opc, Reg(op), m); }, imm);
    }
    void alu_imm_reg(Alu op, unsigned bits, Reg r, uint32_t imm) {
        imm_group(op, bits, [&](uint8_t opc) { op_rr(bits, opc, Reg(op), r); }, imm);
    }
    void test_imm(unsigned bits, const Mem& m, uint32_t imm) {
        op_rm(bits, bits == 8 ? 0xF6 : 0xF7, Reg(0), m);
        immediate(bits == 64 ? 32 : bits, imm);
    }
    void test_imm_reg(unsigned bits, Reg r, uint32_t imm) {
        op_rr(bits, bits == 8 ? 0xF6 : 0xF7, Reg(0), r);
        immediate(bits == 64 ? 32 : bits, imm);
    }
    void test_reg(unsigned bits, Reg a, Reg b) { op_rr(bits, bits == 8 ? 0x84 : 0x85, b, a); }
    // inc, dec (FE/FF /0 /1), not, neg (F6/F7 /2 /3) of [mem]
    void unary(unsigned bits, uint8_t group_opcode, uint8_t ext, const Mem& m) {
        op_rm(bits, uint8_t(group_opcode + (bits == 8 ? 0 : 1)), Reg(ext), m);
    }
    void unary_reg(unsigned bits, uint8_t group_opcode, uint8_t ext, Reg r) {
        op_rr(bits, uint8_t(group_opcode + (bits == 8 ? 0 : 1)), Reg(ext), r);
    }
    // Shifts and rotates by one (D0/D1 /ext) of [mem].
    void shift1(unsigned bits, uint8_t ext, const Mem& m) { op_rm(bits, bits == 8 ? 0xD0 : 0xD1, Reg(ext), m); }
    void shift_imm(unsigned bits, uint8_t ext, Reg r, uint8_t n) {
        op_rr(bits, bits == 8 ? 0xC0 : 0xC1, Reg(ext), r);
        byte(n);
    }
    void shl(Reg r, uint8_t n) { shift_imm(32, 4, r, n); }
    void shr(Reg r, uint8_t n) { shift_imm(32, 5, r, n); }
    // bt dword [mem], bit: CF = that bit.
    void bt(const Mem& m, uint8_t bit) {
        op_rm0f(0xBA, Reg(4), m);
        byte(bit);
    }

    void pushfq() { byte(0x9C); }
    void push(Reg r) {
        rex(false, 0, 0, r);
        byte(uint8_t(0x50 + (r & 7)));
    }
    void pop(Reg r) {
        rex(false, 0, 0, r);
        byte(uint8_t(0x58 + (r & 7)));
    }
    void pop_mem(const Mem& m) { op_rm(32, 0x8F, Reg(0), m); }  // pop qword [mem]
    void push_mem(const Mem& m) { op_rm(32, 0xFF, Reg(6), m); }  // push qword [mem]
    void popfq() { byte(0x9D); }
    void test_store(unsigned bits, const Mem& m, Reg r) { op_rm(bits, bits == 8 ? 0x84 : 0x85, r, m); }
    void ret() { byte(0xC3); }
    void cmc() { byte(0xF5); }
    void clc() { byte(0xF8); }
    void stc() { byte(0xF9); }
    void setcc(Cond c, Reg r) { op_rr0f(uint8_t(0x90 + c), Reg(0), r); }

    // Jumps and calls. The rel32 forms return the address of their
    // displacement, for patch_rel32.
    uint8_t* jcc(Cond c, const uint8_t* target = nullptr) {
        byte(0x0F), byte(uint8_t(0x80 + c));
        return rel32(target);
    }
    uint8_t* jmp(const uint8_t* target = nullptr) {
        byte(0xE9);
        return rel32(target);
    }
    // jrcxz with an 8-bit displacement, patched by patch_rel8.
    uint8_t* jrcxz() {
        byte(0xE3);
        uint8_t* at = p_;
        byte(0);
        return ok_ ? at : dummy_;
    }
    static void patch_rel8(uint8_t* at, const uint8_t* target) { *at = uint8_t(int8_t(target - (at + 1))); }
    void jmp_reg(Reg r) { op_rr(32, 0xFF, Reg(4), r); }
    void jmp_mem(const Mem& m) { op_rm(32, 0xFF, Reg(4), m); }
    void call_reg(Reg r) { op_rr(32, 0xFF, Reg(2), r); }
    void call(const void* fn) {
        mov_imm64(RAX, reinterpret_cast<uint64_t>(fn));
        call_reg(RAX);
    }

    static void patch_rel32(uint8_t* at, const uint8_t* target) {
        const int32_t d = int32_t(target - (at + 4));
        std::memcpy(at, &d, 4);
    }

private:
    // Once out of room, displacements go to a dummy, so patching them
    // later stays harmless.
    uint8_t* rel32(const uint8_t* target) {
        uint8_t* at = p_;
        u32(0);
        if (!ok_) return dummy_;
        if (target != nullptr) patch_rel32(at, target);
        return at;
    }
    void immediate(unsigned bits, uint32_t imm) {
        if (bits == 8)
            byte(uint8_t(imm));
        else if (bits == 16)
            u16(uint16_t(imm));
        else
            u32(imm);
    }
    template <typename Emit> void imm_group(Alu, unsigned bits, Emit emit, uint32_t imm) {
        if (bits == 8) {
            emit(0x80);
            byte(uint8_t(imm));
            return;
        }
        const int32_t s = bits == 16 ? int32_t(int16_t(imm)) : int32_t(imm);
        if (s >= -128 && s <= 127) {
            emit(0x83);
            byte(uint8_t(s));
        } else {
            emit(0x81);
            immediate(bits, imm);
        }
    }
    void rex(bool w, unsigned reg, unsigned index, unsigned base, bool force = false) {
        const uint8_t r = uint8_t(0x40 | (w ? 8 : 0) | ((reg >> 3) << 2) | ((index >> 3) << 1) | (base >> 3));
        if (r != 0x40 || force) byte(r);
    }
    void prefix(unsigned bits) {
        if (bits == 16) byte(0x66);
    }
    // opcode with reg, [mem]
    void op_rm(unsigned bits, uint8_t opcode, Reg r, const Mem& m) {
        prefix(bits);
        rex(bits == 64, r, m.index, m.base);
        byte(opcode);
        modrm_mem(r, m);
    }
    void op_rm0f(uint8_t opcode, Reg r, const Mem& m) {
        rex(false, r, m.index, m.base);
        byte(0x0F), byte(opcode);
        modrm_mem(r, m);
    }
    // opcode with reg, rm-register
    void op_rr(unsigned bits, uint8_t opcode, Reg r, Reg rm) {
        prefix(bits);
        rex(bits == 64, r, 0, rm, bits == 8 && (r >= 4 || rm >= 4));
        byte(opcode);
        byte(uint8_t(0xC0 | ((r & 7) << 3) | (rm & 7)));
    }
    void op_rr0f(uint8_t opcode, Reg r, Reg rm) {
        rex(false, r, 0, rm, rm >= 4);
        byte(0x0F), byte(opcode);
        byte(uint8_t(0xC0 | ((r & 7) << 3) | (rm & 7)));
    }
    void modrm_mem(Reg r, const Mem& m) {
        const uint8_t reg = uint8_t((r & 7) << 3);
        const bool sib = m.index != RSP || (m.base & 7) == RSP;
        uint8_t mod;
        if (m.disp == 0 && (m.base & 7) != RBP)
            mod = 0x00;
        else if (m.disp >= -128 && m.disp <= 127)
            mod = 0x40;
        else
            mod = 0x80;
        if (sib) {
            byte(uint8_t(mod | reg | 4));
            const uint8_t ss = m.scale == 8 ? 3 : m.scale == 4 ? 2 : m.scale == 2 ? 1 : 0;
            byte(uint8_t((ss << 6) | ((m.index & 7) << 3) | (m.base & 7)));
        } else {
            byte(uint8_t(mod | reg | (m.base & 7)));
        }
        if (mod == 0x40)
            byte(uint8_t(m.disp));
        else if (mod == 0x80)
            u32(uint32_t(m.disp));
    }

    uint8_t* p_;
    uint8_t* end_;
    bool ok_ = true;
    uint8_t dummy_[8] = {};
};

}  // namespace platform::cpu::x86
