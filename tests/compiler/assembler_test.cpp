// The 8086 encoder: encodings, and jumps sized to their targets.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "compiler/assembler.h"

namespace compiler::x86 {
namespace {

// Each case gets its own assembler, so offsets start at 0 and no label or frame carries over from
// another case.
std::vector<uint8_t> encode(const std::function<void(Assembler&)>& emit) {
    Assembler a;
    emit(a);
    return a.finish();
}

// The table pins the choice between forms as well as the bytes. A constant that fits a signed byte
// takes the short form (83h for 10), a larger one the word form (81h for 1000, or 2Dh on AX).
// `[bp+0]` still carries a zero displacement, because the 8086 reads that mode without one as an
// absolute address. A shift by 2 repeats the one-bit shift, while a shift by 4 loads CX first and
// so destroys what CX held.
TEST(Assembler, Encodings) {
    using B = std::vector<uint8_t>;
    struct Case {
        const char* what;
        std::function<void(Assembler&)> emit;
        B bytes;
    } cases[] = {
        {"mov ax, 1234h", [](Assembler& a) { a.mov(AX, 0x1234); }, B{0xB8, 0x34, 0x12}},
        {"mov cx, ax", [](Assembler& a) { a.mov(CX, AX); }, B{0x8B, 0xC8}},
        {"mov ax, [0FFF0h]", [](Assembler& a) { a.mov(AX, absolute(0xFFF0)); }, B{0xA1, 0xF0, 0xFF}},
        {"mov [bp-2], ax", [](Assembler& a) { a.mov(at_bp(-2), AX); }, B{0x89, 0x46, 0xFE}},
        {"mov dx, [bp+0]", [](Assembler& a) { a.mov(DX, at_bp(0)); }, B{0x8B, 0x56, 0x00}},
        {"mov ax, [si]", [](Assembler& a) { a.mov(AX, at_si(0)); }, B{0x8B, 0x04}},
        {"mov ax, [es:bx+200h]", [](Assembler& a) { a.mov(AX, in_es(at_bx(0x200))); },
         B{0x26, 0x8B, 0x87, 0x00, 0x02}},
        {"mov word [0], 7", [](Assembler& a) { a.mov_imm(absolute(0), 7); }, B{0xC7, 0x06, 0x00, 0x00, 0x07, 0x00}},
        {"push word [bp+4]", [](Assembler& a) { a.push(at_bp(4)); }, B{0xFF, 0x76, 0x04}},
        {"pop word [es:bx+10h]", [](Assembler& a) { a.pop(in_es(at_bx(0x10))); }, B{0x26, 0x8F, 0x47, 0x10}},
        {"push cs; pop es", [](Assembler& a) { a.push(CS); a.pop(ES); }, B{0x0E, 0x07}},
        {"mov ds, ax; mov ax, ss", [](Assembler& a) { a.mov(DS, AX); a.mov(AX, SS); }, B{0x8E, 0xD8, 0x8C, 0xD0}},
        {"add sp, 10", [](Assembler& a) { a.alu(Add, SP, int16_t(10)); }, B{0x83, 0xC4, 0x0A}},
        {"sub ax, 1000", [](Assembler& a) { a.alu(Sub, AX, int16_t(1000)); }, B{0x2D, 0xE8, 0x03}},
        {"cmp bx, 1000", [](Assembler& a) { a.alu(Cmp, BX, int16_t(1000)); }, B{0x81, 0xFB, 0xE8, 0x03}},
        {"add ax, [bp-4]", [](Assembler& a) { a.alu(Add, AX, at_bp(-4)); }, B{0x03, 0x46, 0xFC}},
        {"cmp [0100h], ax", [](Assembler& a) { a.alu(Cmp, absolute(0x100), AX); }, B{0x39, 0x06, 0x00, 0x01}},
        {"xor ax, ax", [](Assembler& a) { a.alu(Xor, AX, AX); }, B{0x33, 0xC0}},
        {"inc word [bp-2]", [](Assembler& a) { a.inc(at_bp(-2)); }, B{0xFF, 0x46, 0xFE}},
        {"neg ax; imul cx; idiv cx", [](Assembler& a) { a.neg(AX); a.imul(CX); a.idiv(CX); },
         B{0xF7, 0xD8, 0xF7, 0xE9, 0xF7, 0xF9}},
        {"shl ax, 1 twice", [](Assembler& a) { a.shl(AX, 2); }, B{0xD1, 0xE0, 0xD1, 0xE0}},
        {"shl ax, 4", [](Assembler& a) { a.shl(AX, 4); }, B{0xB9, 0x04, 0x00, 0xD3, 0xE0}},
        {"lea si, [bp+20]", [](Assembler& a) { a.lea(SI, at_bp(20)); }, B{0x8D, 0x76, 0x14}},
        {"cmp byte [10h], 0", [](Assembler& a) { a.cmp_byte(absolute(0x10), 0); }, B{0x80, 0x3E, 0x10, 0x00, 0x00}},
        {"mov byte [bx], 1", [](Assembler& a) { a.mov_byte(at_bx(0), 1); }, B{0xC6, 0x07, 0x01}},
        {"ret; ret 4; retf", [](Assembler& a) { a.ret(); a.ret(4); a.retf(); }, B{0xC3, 0xC2, 0x04, 0x00, 0xCB}},
        {"link trap", [](Assembler& a) { a.trap("_LN"); }, B{0xCD, 0x18, '_', 'L', 'N', 0x00}},
    };
    // The case's name is printed on failure, since the bytes alone do not tell which row differs.
    for (const Case& c : cases) EXPECT_EQ(encode(c.emit), c.bytes) << c.what;
}

TEST(Assembler, JumpsAreShortWhileTheirTargetIsNear) {
    Assembler a;
    const Label back = a.new_label(), ahead = a.new_label();
    a.bind(back);
    a.inc(AX);
    // Displacements count from the end of the jump: `inc` fills offset 0 and this jump offsets 1
    // and 2, so the way back is 0 - 3 = -3, or FDh.
    a.jcc(NE, back);   // 2 bytes back to 0
    a.jmp(ahead);      // over 125 bytes: still short
    // Each `inc ax` is one byte, so the distance is exactly 125, within the 127 a short jump can
    // reach forward.
    for (int i = 0; i < 125; ++i) a.inc(AX);
    a.bind(ahead);
    const auto code = a.finish();
    ASSERT_EQ(code.size(), 1u + 2 + 2 + 125);
    EXPECT_EQ(code[1], 0x75);
    EXPECT_EQ(code[2], 0xFD);  // -3
    EXPECT_EQ(code[3], 0xEB);
    EXPECT_EQ(code[4], 125);
}

TEST(Assembler, FarTargetsGrowTheJumpAndMoveWhatFollows) {
    Assembler a;
    const Label ahead = a.new_label(), after = a.new_label();
    // The 8086 has no conditional jump with a 16-bit displacement, so the condition is inverted to
    // skip a 3-byte near jump.
    a.jcc(L, ahead);              // 5 bytes: jge +3, jmp near
    a.jmp(after);                 // its target moves by the growth of the first
    for (int i = 0; i < 200; ++i) a.inc(AX);
    a.bind(ahead);
    a.bind(after);
    // The operand is the label's final address, which is known only once all jumps have their
    // sizes.
    a.mov_label(BX, after);
    const auto code = a.finish();
    ASSERT_EQ(code.size(), 5u + 3 + 200 + 3);
    EXPECT_EQ(code[0], 0x7D);  // the inverted condition
    EXPECT_EQ(code[1], 3);
    EXPECT_EQ(code[2], 0xE9);
    // The near jump ends at offset 5 and the target is at 208, so the displacement is 203: the 3
    // bytes of the second jump and the 200 of the filler.
    EXPECT_EQ(code[3] | code[4] << 8, 3 + 200);
    EXPECT_EQ(code[5], 0xE9);
    EXPECT_EQ(code[6] | code[7] << 8, 200);
    // 5 + 3 + 200 = 208. Had the label kept its place from before the jumps grew, this address and
    // the operand below would both be too low.
    EXPECT_EQ(a.address(after), 208);
    EXPECT_EQ(code[209] | code[210] << 8, 208);  // mov bx, offset after
}

TEST(Assembler, AJumpToTheNextInstructionTakesNoBytes) {
    Assembler a;
    const Label next = a.new_label(), later = a.new_label();
    // The target directly follows, so the jump would do nothing and is dropped; the label bound
    // after it then lies at 0.
    a.jmp(next);
    a.bind(next);
    a.jmp(later);  // a byte stands between: a real jump
    a.inc(AX);
    a.bind(later);
    EXPECT_EQ(a.finish(), (std::vector<uint8_t>{0xEB, 0x01, 0x40}));
    EXPECT_EQ(a.address(next), 0);
}

TEST(Assembler, CallsAndFrames) {
    Assembler a;
    const Label proc = a.new_label();
    // A frame is reserved by number and its size given later, so the code that allocates it can be
    // emitted before the size is known. The encoder chooses between the short and the long `sub`
    // when it finishes.
    const uint32_t empty = a.new_frame(), small = a.new_frame(), large = a.new_frame();
    // Unlike a jump, a call to the next byte must stay, because it also pushes a return address.
    a.call(proc);
    a.bind(proc);
    a.frame_alloc(empty);
    a.frame_alloc(small);
    a.frame_alloc(large);
    // The empty frame never gets a size, and neither its allocation nor its release leaves a byte.
    // The single `mov sp, bp` below comes from the small frame.
    a.frame_free(empty);
    a.frame_free(small);
    a.set_frame(small, 6);
    a.set_frame(large, 300);
    const auto code = a.finish();
    const std::vector<uint8_t> want{0xE8, 0x00, 0x00,               // call the next byte
                                    0x83, 0xEC, 0x06,               // sub sp, 6
                                    0x81, 0xEC, 0x2C, 0x01,         // sub sp, 300
                                    0x8B, 0xE5};                    // mov sp, bp
    EXPECT_EQ(code, want);
}

}  // namespace
}  // namespace compiler::x86
