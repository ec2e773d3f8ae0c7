// The interpreter's run loop and main decode: a table of handlers indexed
// by the first opcode byte, entered by computed goto. Prefixes set the
// per-instruction state and dispatch again; the common instructions are
// handled here, groups and string instructions in their own files.
#include <type_traits>

#include "platform/cpu/alu.h"
#include "platform/cpu/cpu.h"
#include "platform/cpu/decode.h"

namespace platform::cpu {

// The ALU block 00h-3Fh: for each operation six forms, r/m8,r8 / r/m16,r16 /
// r8,r/m8 / r16,r/m16 / AL,imm8 / AX,imm16. Register operands are told
// apart from memory ones first, so that register-to-register forms stay
// short. CMP (K = 7) stores nothing.
#define ALU_FORMS(K, L0, L1, L2, L3, L4, L5)                                \
    OP(L0) {                                                                \
        const uint8_t b = code.byte();                                      \
        const uint8_t src = reg8((b >> 3) & 7);                             \
        if (b >= 0xC0) {                                                    \
            uint8_t& d = reg8(b & 7);                                       \
            const uint8_t r = alu_op<K, uint8_t>(d, src);                   \
            if (K != 7) d = r;                                              \
            NEXT_REG;                                                       \
        }                                                                   \
        const ModRM m = memory_operand(b, code);                            \
        const uint8_t r = alu_op<K, uint8_t>(read8(m.seg(), m.off()), src); \
        if (K != 7) write8(m.seg(), m.off(), r);                            \
        NEXT;                                                               \
    }                                                                       \
    OP(L1) {                                                                \
        const uint8_t b = code.byte();                                      \
        const uint16_t src = regs_[(b >> 3) & 7];                           \
        if (b >= 0xC0) {                                                    \
            uint16_t& d = regs_[b & 7];                                     \
            const uint16_t r = alu_op<K, uint16_t>(d, src);                 \
            if (K != 7) d = r;                                              \
            NEXT_REG;                                                       \
        }                                                                   \
        const ModRM m = memory_operand(b, code);                            \
        const uint16_t r = alu_op<K, uint16_t>(read16(m.seg(), m.off()), src); \
        if (K != 7) write16(m.seg(), m.off(), r);                           \
        NEXT;                                                               \
    }                                                                       \
    OP(L2) {                                                                \
        const uint8_t b = code.byte();                                      \
        uint8_t& d = reg8((b >> 3) & 7);                                    \
        if (b >= 0xC0) {                                                    \
            const uint8_t r = alu_op<K, uint8_t>(d, reg8(b & 7));           \
            if (K != 7) d = r;                                              \
            NEXT_REG;                                                       \
        }                                                                   \
        const ModRM m = memory_operand(b, code);                            \
        const uint8_t r = alu_op<K, uint8_t>(d, read8(m.seg(), m.off()));   \
        if (K != 7) d = r;                                                  \
        NEXT;                                                               \
    }                                                                       \
    OP(L3) {                                                                \
        const uint8_t b = code.byte();                                      \
        uint16_t& d = regs_[(b >> 3) & 7];                                  \
        if (b >= 0xC0) {                                                    \
            const uint16_t r = alu_op<K, uint16_t>(d, regs_[b & 7]);        \
            if (K != 7) d = r;                                              \
            NEXT_REG;                                                       \
        }                                                                   \
        const ModRM m = memory_operand(b, code);                            \
        const uint16_t r = alu_op<K, uint16_t>(d, read16(m.seg(), m.off())); \
        if (K != 7) d = r;                                                  \
        NEXT;                                                               \
    }                                                                       \
    OP(L4) {                                                                \
        uint8_t& d = reg8(AL);                                              \
        const uint8_t r = alu_op<K, uint8_t>(d, code.byte());               \
        if (K != 7) d = r;                                                  \
        NEXT_REG;                                                           \
    }                                                                       \
    OP(L5) {                                                                \
        const uint16_t r = alu_op<K, uint16_t>(regs_[AX], code.word());     \
        if (K != 7) regs_[AX] = r;                                          \
        NEXT_REG;                                                           \
    }

// The single-step trap follows an instruction that began with TF set,
// unless that instruction entered an interrupt itself (its handler then
// starts with TF clear, and the trap would only repeat the entry).
//
// IP (in `code`, with the code segment's base and the device floor) and
// the instruction count live in locals while the loop runs, kept in machine
// registers rather than reloaded through the object on every byte. They are
// written back around every call that may look at them or throw, and the
// fetch state is refreshed after it: the call may move CS:IP or map
// devices. Port accesses refresh it too, as a device may remap memory.
// The count includes the instruction under way (the single-instruction
// variant's caller has counted it already).
#define OUT_OF_LINE(call)                                                      \
    do {                                                                       \
        ip_ = uint16_t(code.ip);                                               \
        instructions_ = counted + (start - budget - held) + (Single ? 0 : 1); \
        call;                                                                  \
        code.ip = ip_;                                                         \
        REFRESH_CODE();                                                        \
    } while (0)
// After CS or the memory map may have changed.
#define REFRESH_CODE() code.refresh(sregs_[CS], memory_)


// Each handler ends with its own copy of the dispatch (NEXT), so that the
// host's branch predictor sees one indirect jump per 8086 instruction kind.
// The end of an instruction counts it down; the end of the budget, a stop
// request, HLT or a set TF (set_flags() raises attention_ with it) go
// through `tail`, which also tracks the single-step trap.
//
// attention_ can be raised only by an out-of-line call, a device (memory
// window or port), set_flags() or HLT, so instructions that touch nothing
// but registers and their own code bytes end with NEXT_REG, which tests the
// count alone. While attention_ must be seen behind every instruction (TF
// set, or a stop requested before the run), the count is held back to one
// (`held` keeps the rest), so NEXT_REG comes to `tail` too.
//
// The opcode (at the start of an instruction or behind a prefix) is taken
// from a fresh window of code bytes; where no window fits, `slow` runs the
// rest of the instruction with byte-wise fetch. The single-instruction
// variant fetches byte by byte throughout and returns behind its
// instruction.
#define FETCH_OP()                                       \
    do {                                                 \
        if constexpr (!Single) {                         \
            if (!code.load()) [[unlikely]]               \
                goto slow;                               \
        }                                                \
        op = code.byte();                                \
    } while (0)
#define BEGIN_INSTRUCTION()            \
    do {                               \
        entered_interrupt_ = false;    \
        data_seg_ = DS;                \
        stack_seg_ = SS;               \
        repeat_ = 0;                   \
        FETCH_OP();                    \
    } while (0)
#define DISPATCH() goto* kDispatch[op]
#define NEXT                                                     \
    do {                                                         \
        if (Single) goto tail;                                   \
        --budget;                                                \
        if ((attention_ | (budget == 0)) != 0) [[unlikely]]      \
            goto tail;                                           \
        BEGIN_INSTRUCTION();                                     \
        DISPATCH();                                              \
    } while (0)
#define NEXT_REG                                      \
    do {                                              \
        if (Single || --budget == 0) [[unlikely]]     \
            goto tail;                                \
        BEGIN_INSTRUCTION();                          \
        DISPATCH();                                   \
    } while (0)
// Holds the count back to this instruction alone.
#define HOLD_COUNT()          \
    do {                      \
        held = budget - 1;    \
        budget = 1;           \
    } while (0)
#define OP(h) op_##h:

// The flag parts are stored one by one: packing them into one vector store
// costs more than it saves here.
template <bool Single>
[[gnu::optimize("no-tree-slp-vectorize")]] uint64_t Cpu::interpret(uint64_t budget) {
    static const void* const kDispatch[256] = {
        &&op_00, &&op_01, &&op_02, &&op_03, &&op_04, &&op_05, &&op_06, &&op_07, &&op_08, &&op_09, &&op_0A, &&op_0B, &&op_0C, &&op_0D, &&op_0E, &&op_0F,
        &&op_10, &&op_11, &&op_12, &&op_13, &&op_14, &&op_15, &&op_16, &&op_17, &&op_18, &&op_19, &&op_1A, &&op_1B, &&op_1C, &&op_1D, &&op_1E, &&op_1F,
        &&op_20, &&op_21, &&op_22, &&op_23, &&op_24, &&op_25, &&op_26, &&op_27, &&op_28, &&op_29, &&op_2A, &&op_2B, &&op_2C, &&op_2D, &&op_2E, &&op_2F,
        &&op_30, &&op_31, &&op_32, &&op_33, &&op_34, &&op_35, &&op_36, &&op_37, &&op_38, &&op_39, &&op_3A, &&op_3B, &&op_3C, &&op_3D, &&op_3E, &&op_3F,
        &&op_40, &&op_41, &&op_42, &&op_43, &&op_44, &&op_45, &&op_46, &&op_47, &&op_48, &&op_49, &&op_4A, &&op_4B, &&op_4C, &&op_4D, &&op_4E, &&op_4F,
        &&op_50, &&op_51, &&op_52, &&op_53, &&op_54, &&op_55, &&op_56, &&op_57, &&op_58, &&op_59, &&op_5A, &&op_5B, &&op_5C, &&op_5D, &&op_5E, &&op_5F,
        &&op_60, &&op_61, &&op_62, &&op_63, &&op_64, &&op_65, &&op_66, &&op_67, &&op_68, &&op_69, &&op_6A, &&op_6B, &&op_6C, &&op_6D, &&op_6E, &&op_6F,
        &&op_70, &&op_71, &&op_72, &&op_73, &&op_74, &&op_75, &&op_76, &&op_77, &&op_78, &&op_79, &&op_7A, &&op_7B, &&op_7C, &&op_7D, &&op_7E, &&op_7F,
        &&op_80, &&op_81, &&op_82, &&op_83, &&op_84, &&op_85, &&op_86, &&op_87, &&op_88, &&op_89, &&op_8A, &&op_8B, &&op_8C, &&op_8D, &&op_8E, &&op_8F,
        &&op_90, &&op_91, &&op_92, &&op_93, &&op_94, &&op_95, &&op_96, &&op_97, &&op_98, &&op_99, &&op_9A, &&op_9B, &&op_9C, &&op_9D, &&op_9E, &&op_9F,
        &&op_A0, &&op_A1, &&op_A2, &&op_A3, &&op_A4, &&op_A5, &&op_A6, &&op_A7, &&op_A8, &&op_A9, &&op_AA, &&op_AB, &&op_AC, &&op_AD, &&op_AE, &&op_AF,
        &&op_B0, &&op_B1, &&op_B2, &&op_B3, &&op_B4, &&op_B5, &&op_B6, &&op_B7, &&op_B8, &&op_B9, &&op_BA, &&op_BB, &&op_BC, &&op_BD, &&op_BE, &&op_BF,
        &&op_C0, &&op_C1, &&op_C2, &&op_C3, &&op_C4, &&op_C5, &&op_C6, &&op_C7, &&op_C8, &&op_C9, &&op_CA, &&op_CB, &&op_CC, &&op_CD, &&op_CE, &&op_CF,
        &&op_D0, &&op_D1, &&op_D2, &&op_D3, &&op_D4, &&op_D5, &&op_D6, &&op_D7, &&op_D8, &&op_D9, &&op_DA, &&op_DB, &&op_DC, &&op_DD, &&op_DE, &&op_DF,
        &&op_E0, &&op_E1, &&op_E2, &&op_E3, &&op_E4, &&op_E5, &&op_E6, &&op_E7, &&op_E8, &&op_E9, &&op_EA, &&op_EB, &&op_EC, &&op_ED, &&op_EE, &&op_EF,
        &&op_F0, &&op_F1, &&op_F2, &&op_F3, &&op_F4, &&op_F5, &&op_F6, &&op_F7, &&op_F8, &&op_F9, &&op_FA, &&op_FB, &&op_FC, &&op_FD, &&op_FE, &&op_FF,
    };
    const uint64_t start = budget;
    const uint64_t counted = instructions_;
    std::conditional_t<Single, LoopFetch, WindowFetch> code{};
    code.ip = ip_;
    REFRESH_CODE();
    uint64_t held = 0;
    bool trap = false;
    uint8_t op = 0;
    if constexpr (Single) {
        op = code.byte();
        DISPATCH();
    }
    if (budget == 0) return 0;
    trap = (control_ & TF) != 0;
    if (trap) attention_ = true;
    if (attention_) HOLD_COUNT();
    BEGIN_INSTRUCTION();
    DISPATCH();

        ALU_FORMS(0, 00, 01, 02, 03, 04, 05)
        ALU_FORMS(1, 08, 09, 0A, 0B, 0C, 0D)
        ALU_FORMS(2, 10, 11, 12, 13, 14, 15)
        ALU_FORMS(3, 18, 19, 1A, 1B, 1C, 1D)
        ALU_FORMS(4, 20, 21, 22, 23, 24, 25)
        ALU_FORMS(5, 28, 29, 2A, 2B, 2C, 2D)
        ALU_FORMS(6, 30, 31, 32, 33, 34, 35)
        ALU_FORMS(7, 38, 39, 3A, 3B, 3C, 3D)

        // Bodies that depend on their opcode get it as a constant, one body
        // each, so that no handler needs the opcode after the dispatch.
#define PUSH_SREG(s) push(sregs_[s]); NEXT;
#define POP_SREG(s) sregs_[s] = pop(); REFRESH_CODE(); NEXT;
        OP(06) PUSH_SREG(ES) OP(0E) PUSH_SREG(CS) OP(16) PUSH_SREG(SS) OP(1E) PUSH_SREG(DS)
        OP(07) POP_SREG(ES) OP(0F) POP_SREG(CS) OP(17) POP_SREG(SS) OP(1F) POP_SREG(DS)

#define SEGMENT_OVERRIDE(s) data_seg_ = stack_seg_ = s; FETCH_OP(); DISPATCH();
#define REPEAT_PREFIX(p) repeat_ = p; FETCH_OP(); DISPATCH();
        OP(26) SEGMENT_OVERRIDE(ES) OP(2E) SEGMENT_OVERRIDE(CS)
        OP(36) SEGMENT_OVERRIDE(SS) OP(3E) SEGMENT_OVERRIDE(DS)
        OP(F0) OP(F1)  // LOCK (F1h is its alias); nothing to lock here
            FETCH_OP();
            DISPATCH();
        OP(F2) REPEAT_PREFIX(0xF2) OP(F3) REPEAT_PREFIX(0xF3)

        OP(27) daa(); NEXT;
        OP(2F) das(); NEXT;
        OP(37) aaa(); NEXT;
        OP(3F) aas(); NEXT;

        // One body per register, so that each has its own dispatch.
#define INC_R16(r) regs_[r] = inc<uint16_t>(regs_[r]); NEXT_REG;
#define DEC_R16(r) regs_[r] = dec<uint16_t>(regs_[r]); NEXT_REG;
        OP(40) INC_R16(0) OP(41) INC_R16(1) OP(42) INC_R16(2) OP(43) INC_R16(3)
        OP(44) INC_R16(4) OP(45) INC_R16(5) OP(46) INC_R16(6) OP(47) INC_R16(7)
        OP(48) DEC_R16(0) OP(49) DEC_R16(1) OP(4A) DEC_R16(2) OP(4B) DEC_R16(3)
        OP(4C) DEC_R16(4) OP(4D) DEC_R16(5) OP(4E) DEC_R16(6) OP(4F) DEC_R16(7)

        // PUSH r16 stores the register after SP has moved, so PUSH SP
        // pushes the new SP as the 8086 does.
#define PUSH_R16(r)                                   \
    regs_[SP] = uint16_t(regs_[SP] - 2);              \
    write16(sregs_[SS], regs_[SP], regs_[r]);         \
    NEXT;
#define POP_R16(r) { const uint16_t v = pop(); regs_[r] = v; } NEXT;
        OP(50) PUSH_R16(0) OP(51) PUSH_R16(1) OP(52) PUSH_R16(2) OP(53) PUSH_R16(3)
        OP(54) PUSH_R16(4) OP(55) PUSH_R16(5) OP(56) PUSH_R16(6) OP(57) PUSH_R16(7)
        OP(58) POP_R16(0) OP(59) POP_R16(1) OP(5A) POP_R16(2) OP(5B) POP_R16(3)
        OP(5C) POP_R16(4) OP(5D) POP_R16(5) OP(5E) POP_R16(6) OP(5F) POP_R16(7)

        // 60h-6Fh repeat the conditional jumps 70h-7Fh on the 8086. Each
        // condition gets its own body with the test folded in.
#define JCC(cc)                                          \
    {                                                    \
        const int8_t d = int8_t(code.byte());             \
        if (condition(cc)) code.ip = uint16_t(code.ip + d);        \
    }                                                    \
    NEXT_REG;
        OP(60) JCC(0) OP(61) JCC(1) OP(62) JCC(2) OP(63) JCC(3)
        OP(64) JCC(4) OP(65) JCC(5) OP(66) JCC(6) OP(67) JCC(7)
        OP(68) JCC(8) OP(69) JCC(9) OP(6A) JCC(10) OP(6B) JCC(11)
        OP(6C) JCC(12) OP(6D) JCC(13) OP(6E) JCC(14) OP(6F) JCC(15)
        OP(70) JCC(0) OP(71) JCC(1) OP(72) JCC(2) OP(73) JCC(3)
        OP(74) JCC(4) OP(75) JCC(5) OP(76) JCC(6) OP(77) JCC(7)
        OP(78) JCC(8) OP(79) JCC(9) OP(7A) JCC(10) OP(7B) JCC(11)
        OP(7C) JCC(12) OP(7D) JCC(13) OP(7E) JCC(14) OP(7F) JCC(15)

        // The immediate group and MOV r/m, imm: register operands first,
        // as in the ALU block.
        OP(80) OP(82) {
            const uint8_t b = code.byte();
            if (b >= 0xC0) {
                uint8_t& d = reg8(b & 7);
                const uint8_t r = alu<uint8_t>(b >> 3, d, code.byte());
                if (((b >> 3) & 7) != 7) d = r;
                NEXT_REG;
            }
            const ModRM m = memory_operand(b, code);
            const uint8_t r = alu<uint8_t>(m.reg(), read8(m.seg(), m.off()), code.byte());
            if (m.reg() != 7) write8(m.seg(), m.off(), r);
            NEXT;
        }
        // 81h takes a word immediate, 83h a sign-extended byte.
#define GROUP_IMM16(IMMEDIATE)                                    \
    {                                                             \
        const uint8_t b = code.byte();                            \
        if (b >= 0xC0) {                                          \
            uint16_t& d = regs_[b & 7];                           \
            const uint16_t imm = IMMEDIATE;                       \
            const uint16_t r = alu<uint16_t>(b >> 3, d, imm);     \
            if (((b >> 3) & 7) != 7) d = r;                       \
            NEXT_REG;                                             \
        }                                                         \
        const ModRM m = memory_operand(b, code);                  \
        const uint16_t a = read16(m.seg(), m.off());              \
        const uint16_t imm = IMMEDIATE;                           \
        const uint16_t r = alu<uint16_t>(m.reg(), a, imm);        \
        if (m.reg() != 7) write16(m.seg(), m.off(), r);           \
        NEXT;                                                     \
    }
        OP(81) GROUP_IMM16(code.word())
        OP(83) GROUP_IMM16(uint16_t(int8_t(code.byte())))
        OP(84) {
            const ModRM m = decode_modrm_with(code);
            logic<uint8_t>(uint8_t(read_rm8(m) & reg8(m.reg())));
            NEXT;
        }
        OP(85) {
            const ModRM m = decode_modrm_with(code);
            logic<uint16_t>(uint16_t(read_rm16(m) & regs_[m.reg()]));
            NEXT;
        }
        OP(86) {
            const ModRM m = decode_modrm_with(code);
            const uint8_t v = read_rm8(m);
            write_rm8(m, reg8(m.reg()));
            reg8(m.reg()) = v;
            NEXT;
        }
        OP(87) {
            const ModRM m = decode_modrm_with(code);
            const uint16_t v = read_rm16(m);
            write_rm16(m, regs_[m.reg()]);
            regs_[m.reg()] = v;
            NEXT;
        }
        OP(88) {
            const uint8_t b = code.byte();
            const uint8_t v = reg8((b >> 3) & 7);
            if (b >= 0xC0) {
                reg8(b & 7) = v;
                NEXT_REG;
            }
            const ModRM m = memory_operand(b, code);
            write8(m.seg(), m.off(), v);
            NEXT;
        }
        OP(89) {
            const uint8_t b = code.byte();
            const uint16_t v = regs_[(b >> 3) & 7];
            if (b >= 0xC0) {
                regs_[b & 7] = v;
                NEXT_REG;
            }
            const ModRM m = memory_operand(b, code);
            write16(m.seg(), m.off(), v);
            NEXT;
        }
        OP(8A) {
            const uint8_t b = code.byte();
            if (b >= 0xC0) {
                reg8((b >> 3) & 7) = reg8(b & 7);
                NEXT_REG;
            }
            const ModRM m = memory_operand(b, code);
            reg8((b >> 3) & 7) = read8(m.seg(), m.off());
            NEXT;
        }
        OP(8B) {
            const uint8_t b = code.byte();
            if (b >= 0xC0) {
                regs_[(b >> 3) & 7] = regs_[b & 7];
                NEXT_REG;
            }
            const ModRM m = memory_operand(b, code);
            regs_[(b >> 3) & 7] = read16(m.seg(), m.off());
            NEXT;
        }
        // The 8086 decodes only two bits of the segment register field.
        OP(8C) {
            const ModRM m = decode_modrm_with(code);
            write_rm16(m, sregs_[m.reg() & 3]);
            NEXT;
        }
        OP(8D) {
            // LEA of a register operand has no address to load; the
            // register is left as it was.
            const ModRM m = decode_modrm_with(code);
            if (!m.is_reg()) regs_[m.reg()] = m.off();
            NEXT_REG;
        }
        OP(8E) {
            const ModRM m = decode_modrm_with(code);
            sregs_[m.reg() & 3] = read_rm16(m);
            REFRESH_CODE();
            NEXT;
        }
        OP(8F) {
            const ModRM m = decode_modrm_with(code);
            const uint16_t v = pop();
            write_rm16(m, v);
            NEXT;
        }

        OP(90) NEXT_REG;
#define XCHG_AX(r) { const uint16_t v = regs_[r]; regs_[r] = regs_[AX]; regs_[AX] = v; } NEXT_REG;
        OP(91) XCHG_AX(1) OP(92) XCHG_AX(2) OP(93) XCHG_AX(3)
        OP(94) XCHG_AX(4) OP(95) XCHG_AX(5) OP(96) XCHG_AX(6) OP(97) XCHG_AX(7)
        OP(98) regs_[AX] = uint16_t(int8_t(regs_[AX])); NEXT_REG;
        OP(99) regs_[DX] = (regs_[AX] & 0x8000) ? 0xFFFF : 0; NEXT_REG;
        OP(9A) {
            const uint16_t off = code.word();
            const uint16_t seg = code.word();
            push(sregs_[CS]);
            push(code.ip);
            sregs_[CS] = seg;
            REFRESH_CODE();
            code.ip = off;
            NEXT;
        }
        OP(9B) NEXT;  // WAIT: no coprocessor to wait for
        OP(9C) push(flags()); NEXT;
        OP(9D) set_flags(pop()); NEXT;
        OP(9E) set_flags(uint16_t((flags() & 0xFF00) | (regs_[AX] >> 8))); NEXT;
        OP(9F) reg8(AH) = uint8_t(flags()); NEXT;

        OP(A0) {
            const uint16_t off = code.word();
            reg8(AL) = read8(sregs_[data_seg_], off);
            NEXT;
        }
        OP(A1) {
            const uint16_t off = code.word();
            regs_[AX] = read16(sregs_[data_seg_], off);
            NEXT;
        }
        OP(A2) {
            const uint16_t off = code.word();
            write8(sregs_[data_seg_], off, reg8(AL));
            NEXT;
        }
        OP(A3) {
            const uint16_t off = code.word();
            write16(sregs_[data_seg_], off, regs_[AX]);
            NEXT;
        }
#define STRING_OP(opcode) string_op(opcode); NEXT;
        OP(A4) STRING_OP(0xA4) OP(A5) STRING_OP(0xA5) OP(A6) STRING_OP(0xA6)
        OP(A7) STRING_OP(0xA7) OP(AA) STRING_OP(0xAA) OP(AB) STRING_OP(0xAB)
        OP(AC) STRING_OP(0xAC) OP(AD) STRING_OP(0xAD) OP(AE) STRING_OP(0xAE)
        OP(AF) STRING_OP(0xAF)
        OP(A8) logic<uint8_t>(uint8_t(reg8(AL) & code.byte())); NEXT_REG;
        OP(A9) logic<uint16_t>(uint16_t(regs_[AX] & code.word())); NEXT_REG;

#define MOV_R8_IMM(r) reg8(r) = code.byte(); NEXT_REG;
#define MOV_R16_IMM(r) regs_[r] = code.word(); NEXT_REG;
        OP(B0) MOV_R8_IMM(0) OP(B1) MOV_R8_IMM(1) OP(B2) MOV_R8_IMM(2) OP(B3) MOV_R8_IMM(3)
        OP(B4) MOV_R8_IMM(4) OP(B5) MOV_R8_IMM(5) OP(B6) MOV_R8_IMM(6) OP(B7) MOV_R8_IMM(7)
        OP(B8) MOV_R16_IMM(0) OP(B9) MOV_R16_IMM(1) OP(BA) MOV_R16_IMM(2) OP(BB) MOV_R16_IMM(3)
        OP(BC) MOV_R16_IMM(4) OP(BD) MOV_R16_IMM(5) OP(BE) MOV_R16_IMM(6) OP(BF) MOV_R16_IMM(7)

        // C0h-C1h and C8h-C9h repeat C2h-C3h and CAh-CBh on the 8086.
        OP(C0) OP(C2) {
            const uint16_t n = code.word();
            code.ip = pop();
            regs_[SP] = uint16_t(regs_[SP] + n);
            NEXT;
        }
        OP(C1) OP(C3) code.ip = pop(); NEXT;
#define LOAD_FAR_POINTER(s)                                                \
    {                                                                      \
        const ModRM m = decode_modrm_with(code);                           \
        if (m.is_reg()) NEXT; /* no far pointer to load */                 \
        regs_[m.reg()] = read16(m.seg(), m.off());                         \
        sregs_[s] = read16(m.seg(), uint16_t(m.off() + 2));                \
        NEXT;                                                              \
    }
        OP(C4) LOAD_FAR_POINTER(ES)
        OP(C5) LOAD_FAR_POINTER(DS)
        OP(C6) {
            const uint8_t b = code.byte();
            if (b >= 0xC0) {
                reg8(b & 7) = code.byte();
                NEXT_REG;
            }
            const ModRM m = memory_operand(b, code);
            write8(m.seg(), m.off(), code.byte());
            NEXT;
        }
        OP(C7) {
            const uint8_t b = code.byte();
            if (b >= 0xC0) {
                regs_[b & 7] = code.word();
                NEXT_REG;
            }
            const ModRM m = memory_operand(b, code);
            write16(m.seg(), m.off(), code.word());
            NEXT;
        }
        OP(C8) OP(CA) {
            const uint16_t n = code.word();
            code.ip = pop();
            sregs_[CS] = pop();
            REFRESH_CODE();
            regs_[SP] = uint16_t(regs_[SP] + n);
            NEXT;
        }
        OP(C9) OP(CB)
            code.ip = pop();
            sregs_[CS] = pop();
            REFRESH_CODE();
            NEXT;
        OP(CC) OUT_OF_LINE(interrupt(3)); NEXT;
        OP(CD) {
            const uint8_t n = code.byte();
            OUT_OF_LINE(interrupt(n));
            NEXT;
        }
        OP(CE)
            if (of_) OUT_OF_LINE(interrupt(4));
            NEXT;
        OP(CF)
            code.ip = pop();
            sregs_[CS] = pop();
            REFRESH_CODE();
            set_flags(pop());
            NEXT;

        OP(D0) OUT_OF_LINE(group_shift(0xD0)); NEXT;
        OP(D1) OUT_OF_LINE(group_shift(0xD1)); NEXT;
        OP(D2) OUT_OF_LINE(group_shift(0xD2)); NEXT;
        OP(D3) OUT_OF_LINE(group_shift(0xD3)); NEXT;
        OP(D4) {
            const uint8_t base = code.byte();
            OUT_OF_LINE(aam(base));
            NEXT;
        }
        OP(D5) aad(code.byte()); NEXT;
        OP(D6) reg8(AL) = cf_ ? 0xFF : 0x00; NEXT_REG;  // SALC
        OP(D7)
            reg8(AL) = read8(sregs_[data_seg_], uint16_t(regs_[BX] + reg8(AL)));
            NEXT;
        OP(D8) OP(D9) OP(DA) OP(DB) OP(DC) OP(DD) OP(DE) OP(DF) {
            // Coprocessor escapes: the 8086 reads the memory operand for
            // the coprocessor and does nothing else.
            const ModRM m = decode_modrm_with(code);
            if (!m.is_reg()) (void)read16(m.seg(), m.off());
            NEXT;
        }

        // LOOPNZ, LOOPZ, LOOP: CX counts down first; ZF as the last
        // instruction left it.
#define LOOP_WHILE(CONDITION)                                        \
    {                                                                \
        const int8_t d = int8_t(code.byte());                        \
        regs_[CX] = uint16_t(regs_[CX] - 1);                         \
        if (regs_[CX] != 0 && (CONDITION)) code.ip = uint16_t(code.ip + d); \
    }                                                                \
    NEXT_REG;
        OP(E0) LOOP_WHILE(!zf())
        OP(E1) LOOP_WHILE(zf())
        OP(E2) LOOP_WHILE(true)
        OP(E3) {
            const int8_t d = int8_t(code.byte());
            if (regs_[CX] == 0) code.ip = uint16_t(code.ip + d);
            NEXT_REG;
        }
        OP(E4) reg8(AL) = ports_.in8(code.byte()); REFRESH_CODE(); NEXT;
        OP(E5) regs_[AX] = ports_.in16(code.byte()); REFRESH_CODE(); NEXT;
        OP(E6) ports_.out8(code.byte(), reg8(AL)); REFRESH_CODE(); NEXT;
        OP(E7) ports_.out16(code.byte(), regs_[AX]); REFRESH_CODE(); NEXT;
        OP(E8) {
            const uint16_t d = code.word();
            push(code.ip);
            code.ip = uint16_t(code.ip + d);
            NEXT;
        }
        OP(E9) {
            const uint16_t d = code.word();
            code.ip = uint16_t(code.ip + d);
            NEXT_REG;
        }
        OP(EA) {
            const uint16_t off = code.word();
            const uint16_t seg = code.word();
            sregs_[CS] = seg;
            REFRESH_CODE();
            code.ip = off;
            NEXT;
        }
        OP(EB) {
            const int8_t d = int8_t(code.byte());
            code.ip = uint16_t(code.ip + d);
            NEXT_REG;
        }
        OP(EC) reg8(AL) = ports_.in8(regs_[DX]); REFRESH_CODE(); NEXT;
        OP(ED) regs_[AX] = ports_.in16(regs_[DX]); REFRESH_CODE(); NEXT;
        OP(EE) ports_.out8(regs_[DX], reg8(AL)); REFRESH_CODE(); NEXT;
        OP(EF) ports_.out16(regs_[DX], regs_[AX]); REFRESH_CODE(); NEXT;

        OP(F4)
            halted_ = true;
            attention_ = true;
            NEXT;
        OP(F5) cf_ ^= 1; NEXT_REG;
        OP(F6) OUT_OF_LINE(group_unary8()); NEXT;
        OP(F7) OUT_OF_LINE(group_unary16()); NEXT;
        OP(F8) cf_ = 0; NEXT_REG;
        OP(F9) cf_ = 1; NEXT_REG;
        OP(FA) control_ = uint16_t(control_ & ~IF); NEXT_REG;
        OP(FB) control_ = uint16_t(control_ | IF); NEXT_REG;
        OP(FC) control_ = uint16_t(control_ & ~DF); NEXT_REG;
        OP(FD) control_ = uint16_t(control_ | DF); NEXT_REG;
        OP(FE) OUT_OF_LINE(group_fe()); NEXT;
        OP(FF) OUT_OF_LINE(group_ff()); NEXT;

tail:
    if constexpr (!Single) {
        budget += held;
        held = 0;
        if (trap && !entered_interrupt_) {
            // Behind the instruction, which is counted already.
            ip_ = uint16_t(code.ip);
            instructions_ = counted + (start - budget);
            interrupt(1);
            code.ip = ip_;
            REFRESH_CODE();
        }
        if (!stop_requested_ && !halted_ && budget != 0) {
            trap = (control_ & TF) != 0;
            attention_ = trap;
            if (trap) HOLD_COUNT();
            BEGIN_INSTRUCTION();
            DISPATCH();
        }
    }
    ip_ = uint16_t(code.ip);
    instructions_ = counted + (start - budget);
    return budget;

slow: __attribute__((unused));
    // The instruction (or what follows its prefixes) runs in the
    // single-instruction variant; its count and prefix state are this
    // loop's.
    if constexpr (!Single) {
        OUT_OF_LINE(interpret<true>(0));
        NEXT;
    }
    return budget;
}

uint64_t Cpu::execute(uint64_t budget) {
    flags_from_image();
    return interpret<false>(budget);
}

#undef OUT_OF_LINE
#undef FETCH_OP
#undef REFRESH_CODE
#undef BEGIN_INSTRUCTION
#undef DISPATCH
#undef NEXT
#undef NEXT_REG
#undef HOLD_COUNT
#undef OP
#undef LOOP_WHILE
#undef INC_R16
#undef DEC_R16
#undef PUSH_R16
#undef POP_R16
#undef JCC
#undef XCHG_AX
#undef MOV_R8_IMM
#undef MOV_R16_IMM
#undef ALU_FORMS
#undef PUSH_SREG
#undef POP_SREG
#undef SEGMENT_OVERRIDE
#undef REPEAT_PREFIX
#undef GROUP_IMM16
#undef STRING_OP
#undef LOAD_FAR_POINTER

}  // namespace platform::cpu
