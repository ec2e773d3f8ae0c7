// The compiler's own 8086 encoder. Instructions are appended to a byte
// stream; jumps and calls to labels, and the few instructions whose size
// depends on a procedure's frame, are kept as items beside the stream and
// sized when the code is finished: every jump starts short (2 bytes) and
// grows to its near form only when its target lies out of reach, repeated
// until nothing grows (jumps only grow, so this ends). A jump to the
// instruction right behind it takes no bytes at all.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace compiler::x86 {

enum Reg : uint8_t { AX, CX, DX, BX, SP, BP, SI, DI };
enum SReg : uint8_t { ES, CS, SS, DS };
enum Cond : uint8_t { O, NO, B, AE, E, NE, BE, A, S, NS, P, NP, L, GE, LE, G };
constexpr Cond invert(Cond c) { return Cond(c ^ 1); }
enum Alu : uint8_t { Add, Or, Adc, Sbb, And, Sub, Xor, Cmp };

// A memory operand: [disp16], or [base + disp] with one of the 8086's base
// forms, with an optional segment override.
struct Mem {
    int8_t rm = -1;   // -1: direct address; else the r/m code (4 [si], 5 [di], 6 [bp], 7 [bx])
    int16_t disp = 0;
    int8_t seg = -1;  // a segment override, or -1
};
constexpr Mem absolute(uint16_t address) { return {-1, int16_t(address), -1}; }
constexpr Mem at_bp(int16_t disp) { return {6, disp, -1}; }
constexpr Mem at_bx(int16_t disp) { return {7, disp, -1}; }
constexpr Mem at_si(int16_t disp) { return {4, disp, -1}; }
constexpr Mem at_di(int16_t disp) { return {5, disp, -1}; }
constexpr Mem in_es(Mem m) { return {m.rm, m.disp, int8_t(ES)}; }
constexpr Mem offset(Mem m, int16_t by) { return {m.rm, int16_t(m.disp + by), m.seg}; }

using Label = uint32_t;

class Assembler {
public:
    Label new_label();
    void bind(Label label);
    bool bound(Label label) const { return labels_[label].bound; }

    // Raw bytes, and the stream position for patching a fixed-size field.
    void byte(uint8_t b) { bytes_.push_back(b); }
    void word(uint16_t w);
    void bytes(std::span<const uint8_t> b) { bytes_.insert(bytes_.end(), b.begin(), b.end()); }
    uint32_t here() const { return uint32_t(bytes_.size()); }
    void patch16(uint32_t at, uint16_t value);
    // A word holding the code-segment offset of `label` (data tables).
    void label_word(Label label);

    // --- instructions ----------------------------------------------------
    void mov(Reg d, uint16_t imm);
    void mov(Reg d, Reg s);
    void mov(Reg d, Mem s);
    void mov(Mem d, Reg s);
    void mov_imm(Mem d, uint16_t imm);
    void mov_label(Reg d, Label label);  // d = the label's offset
    void mov_byte(Mem d, uint8_t imm);
    void cmp_byte(Mem d, uint8_t imm);
    void mov(SReg d, Reg s);
    void mov(Reg d, SReg s);
    void mov(SReg d, Mem s);
    void mov(Mem d, SReg s);
    void push(Reg r) { byte(uint8_t(0x50 + r)); }
    void pop(Reg r) { byte(uint8_t(0x58 + r)); }
    void push(Mem m);
    void pop(Mem m);
    void push(SReg s) { byte(uint8_t(0x06 + 8 * s)); }
    void pop(SReg s) { byte(uint8_t(0x07 + 8 * s)); }
    void alu(Alu op, Reg d, Reg s);
    void alu(Alu op, Reg d, Mem s);
    void alu(Alu op, Mem d, Reg s);
    void alu(Alu op, Reg d, int16_t imm);
    void alu(Alu op, Mem d, int16_t imm);
    void inc(Reg r) { byte(uint8_t(0x40 + r)); }
    void dec(Reg r) { byte(uint8_t(0x48 + r)); }
    void inc(Mem m) { group(0xFF, 0, m); }
    void dec(Mem m) { group(0xFF, 1, m); }
    void not_(Reg r) { group(0xF7, 2, r); }
    void neg(Reg r) { group(0xF7, 3, r); }
    void imul(Reg r) { group(0xF7, 5, r); }
    void imul(Mem m) { group(0xF7, 5, m); }
    void idiv(Reg r) { group(0xF7, 7, r); }
    void idiv(Mem m) { group(0xF7, 7, m); }
    void cwd() { byte(0x99); }
    void shl(Reg r, uint8_t count);
    void lea(Reg d, Mem s);
    void test(Reg a, Reg b);
    void ret(uint16_t pop = 0);
    void retf() { byte(0xCB); }
    void cld() { byte(0xFC); }
    void rep_movsw() { byte(0xF3); byte(0xA5); }
    void rep_stosw() { byte(0xF3); byte(0xAB); }
    void int_(uint8_t n) { byte(0xCD); byte(n); }
    // A link trap: INT 18h, the standard procedure's name and a zero.
    void trap(std::string_view name);

    void jmp(Label target) { item(Item::Jmp, 0, target); }
    void jcc(Cond c, Label target) { item(Item::Jcc, c, target); }
    void call(Label target) { item(Item::Call, 0, target); }

    // Frames: `sub sp, n` and `mov sp, bp`, left out when the frame of
    // `frame` turns out empty; the size is given once the body is known.
    uint32_t new_frame();
    void set_frame(uint32_t frame, uint16_t bytes) { frames_[frame] = bytes; }
    void frame_alloc(uint32_t frame) { item(Item::FrameAlloc, 0, frame); }
    void frame_free(uint32_t frame) { item(Item::FrameFree, 0, frame); }

    // Sizes every item and returns the finished code; afterwards
    // address(label) gives a label's offset in it.
    std::vector<uint8_t> finish();
    uint16_t address(Label label) const { return final_[label]; }

private:
    struct Item {
        enum Kind : uint8_t { Jmp, Jcc, Call, FrameAlloc, FrameFree } kind;
        uint8_t cond;
        uint8_t size;
        uint32_t at;      // stream position: the item stands before the byte there
        uint32_t target;  // a label, or a frame
    };
    struct LabelInfo {
        uint32_t at = 0;
        uint32_t items_before = 0;
        bool bound = false;
    };
    struct Fixup {
        uint32_t at;
        uint32_t items_before;
        Label label;
    };

    void item(Item::Kind kind, uint8_t cond, uint32_t target);
    void prefix(const Mem& m);
    void modrm(uint8_t reg, const Mem& m);
    void modrm(uint8_t reg, Reg r) { byte(uint8_t(0xC0 | (reg << 3) | r)); }
    void group(uint8_t opcode, uint8_t sub, const Mem& m);
    void group(uint8_t opcode, uint8_t sub, Reg r);
    uint32_t final_of(uint32_t at, uint32_t items_before) const;

    std::vector<uint8_t> bytes_;
    std::vector<Item> items_;
    std::vector<LabelInfo> labels_;
    std::vector<Fixup> fixups_;
    std::vector<uint16_t> frames_;
    std::vector<uint32_t> grown_;  // per item: the sum of the sizes of the items before it
    std::vector<uint16_t> final_;  // per label, after finish()
};

}  // namespace compiler::x86
