// The interpreter's main decode: one switch over the first opcode byte.
// Prefixes set the per-instruction state and dispatch again; the common
// instructions are handled here, groups and string instructions in their
// own files.
#include "platform/cpu/alu.h"
#include "platform/cpu/cpu.h"
#include "platform/cpu/decode.h"

namespace platform::cpu {

// The ALU block 00h-3Fh: for each operation six forms, r/m8,r8 / r/m16,r16 /
// r8,r/m8 / r16,r/m16 / AL,imm8 / AX,imm16.
#define ALU_FORMS(OP)                                                  \
    case OP * 8 + 0: {                                                 \
        const ModRM m = decode_modrm();                                \
        const uint8_t r = alu_op<OP, uint8_t>(read_rm8(m), reg8(m.reg)); \
        if (OP != 7) write_rm8(m, r);                                  \
        break;                                                         \
    }                                                                  \
    case OP * 8 + 1: {                                                 \
        const ModRM m = decode_modrm();                                \
        const uint16_t r = alu_op<OP, uint16_t>(read_rm16(m), regs_[m.reg]); \
        if (OP != 7) write_rm16(m, r);                                 \
        break;                                                         \
    }                                                                  \
    case OP * 8 + 2: {                                                 \
        const ModRM m = decode_modrm();                                \
        uint8_t& d = reg8(m.reg);                                      \
        d = alu_op<OP, uint8_t>(d, read_rm8(m));                       \
        break;                                                         \
    }                                                                  \
    case OP * 8 + 3: {                                                 \
        const ModRM m = decode_modrm();                                \
        regs_[m.reg] = alu_op<OP, uint16_t>(regs_[m.reg], read_rm16(m)); \
        break;                                                         \
    }                                                                  \
    case OP * 8 + 4: {                                                 \
        uint8_t& d = reg8(AL);                                         \
        d = alu_op<OP, uint8_t>(d, fetch8());                          \
        break;                                                         \
    }                                                                  \
    case OP * 8 + 5: regs_[AX] = alu_op<OP, uint16_t>(regs_[AX], fetch16()); break;

void Cpu::execute() {
    data_seg_ = DS;
    stack_seg_ = SS;
    repeat_ = 0;
    uint8_t op = fetch8();
dispatch:
    switch (op) {
        ALU_FORMS(0)
        ALU_FORMS(1)
        ALU_FORMS(2)
        ALU_FORMS(3)
        ALU_FORMS(4)
        ALU_FORMS(5)
        ALU_FORMS(6)
        ALU_FORMS(7)

        case 0x06: case 0x0E: case 0x16: case 0x1E:  // PUSH sreg
            push16(sregs_[op >> 3]);
            break;
        case 0x07: case 0x0F: case 0x17: case 0x1F:  // POP sreg (0Fh: POP CS)
            sregs_[op >> 3] = pop16();
            break;

        case 0x26: case 0x2E: case 0x36: case 0x3E:  // segment override
            data_seg_ = stack_seg_ = uint8_t((op >> 3) & 3);
            op = fetch8();
            goto dispatch;
        case 0xF0: case 0xF1:  // LOCK (F1h is its alias); nothing to lock here
            op = fetch8();
            goto dispatch;
        case 0xF2: case 0xF3:
            repeat_ = op;
            op = fetch8();
            goto dispatch;

        case 0x27: daa(); break;
        case 0x2F: das(); break;
        case 0x37: aaa(); break;
        case 0x3F: aas(); break;

        case 0x40: case 0x41: case 0x42: case 0x43:
        case 0x44: case 0x45: case 0x46: case 0x47:
            regs_[op & 7] = inc<uint16_t>(regs_[op & 7]);
            break;
        case 0x48: case 0x49: case 0x4A: case 0x4B:
        case 0x4C: case 0x4D: case 0x4E: case 0x4F:
            regs_[op & 7] = dec<uint16_t>(regs_[op & 7]);
            break;

        // PUSH r16 stores the register after SP has moved, so PUSH SP
        // pushes the new SP as the 8086 does.
        case 0x50: case 0x51: case 0x52: case 0x53:
        case 0x54: case 0x55: case 0x56: case 0x57:
            regs_[SP] = uint16_t(regs_[SP] - 2);
            memory_.write16(sregs_[SS], regs_[SP], regs_[op & 7]);
            break;
        case 0x58: case 0x59: case 0x5A: case 0x5B:
        case 0x5C: case 0x5D: case 0x5E: case 0x5F: {
            const uint16_t v = pop16();
            regs_[op & 7] = v;
            break;
        }

        // 60h-6Fh repeat the conditional jumps 70h-7Fh on the 8086.
        case 0x60 ... 0x7F: {
            const int8_t d = int8_t(fetch8());
            if (condition(op & 15)) ip_ = uint16_t(ip_ + d);
            break;
        }

        case 0x80: case 0x82: {
            const ModRM m = decode_modrm();
            const uint8_t r = alu<uint8_t>(m.reg, read_rm8(m), fetch8());
            if (m.reg != 7) write_rm8(m, r);
            break;
        }
        case 0x81: case 0x83: {
            const ModRM m = decode_modrm();
            const uint16_t a = read_rm16(m);
            const uint16_t b = op == 0x81 ? fetch16() : uint16_t(int8_t(fetch8()));
            const uint16_t r = alu<uint16_t>(m.reg, a, b);
            if (m.reg != 7) write_rm16(m, r);
            break;
        }
        case 0x84: {
            const ModRM m = decode_modrm();
            logic<uint8_t>(uint8_t(read_rm8(m) & reg8(m.reg)));
            break;
        }
        case 0x85: {
            const ModRM m = decode_modrm();
            logic<uint16_t>(uint16_t(read_rm16(m) & regs_[m.reg]));
            break;
        }
        case 0x86: {
            const ModRM m = decode_modrm();
            const uint8_t v = read_rm8(m);
            write_rm8(m, reg8(m.reg));
            reg8(m.reg) = v;
            break;
        }
        case 0x87: {
            const ModRM m = decode_modrm();
            const uint16_t v = read_rm16(m);
            write_rm16(m, regs_[m.reg]);
            regs_[m.reg] = v;
            break;
        }
        case 0x88: {
            const ModRM m = decode_modrm();
            write_rm8(m, reg8(m.reg));
            break;
        }
        case 0x89: {
            const ModRM m = decode_modrm();
            write_rm16(m, regs_[m.reg]);
            break;
        }
        case 0x8A: {
            const ModRM m = decode_modrm();
            reg8(m.reg) = read_rm8(m);
            break;
        }
        case 0x8B: {
            const ModRM m = decode_modrm();
            regs_[m.reg] = read_rm16(m);
            break;
        }
        // The 8086 decodes only two bits of the segment register field.
        case 0x8C: {
            const ModRM m = decode_modrm();
            write_rm16(m, sregs_[m.reg & 3]);
            break;
        }
        case 0x8D: {
            // LEA of a register operand has no address to load; the
            // register is left as it was.
            const ModRM m = decode_modrm();
            if (!m.is_reg()) regs_[m.reg] = m.off;
            break;
        }
        case 0x8E: {
            const ModRM m = decode_modrm();
            sregs_[m.reg & 3] = read_rm16(m);
            break;
        }
        case 0x8F: {
            const ModRM m = decode_modrm();
            const uint16_t v = pop16();
            write_rm16(m, v);
            break;
        }

        case 0x90: break;
        case 0x91: case 0x92: case 0x93: case 0x94: case 0x95: case 0x96: case 0x97: {
            const uint16_t v = regs_[op & 7];
            regs_[op & 7] = regs_[AX];
            regs_[AX] = v;
            break;
        }
        case 0x98: regs_[AX] = uint16_t(int8_t(regs_[AX])); break;
        case 0x99: regs_[DX] = (regs_[AX] & 0x8000) ? 0xFFFF : 0; break;
        case 0x9A: {
            const uint16_t off = fetch16();
            const uint16_t seg = fetch16();
            push16(sregs_[CS]);
            push16(ip_);
            far_jump(seg, off);
            break;
        }
        case 0x9B: break;  // WAIT: no coprocessor to wait for
        case 0x9C: push16(flags()); break;
        case 0x9D: set_flags(pop16()); break;
        case 0x9E: set_flags(uint16_t((flags() & 0xFF00) | (regs_[AX] >> 8))); break;
        case 0x9F: reg8(AH) = uint8_t(flags()); break;

        case 0xA0: {
            const uint16_t off = fetch16();
            reg8(AL) = memory_.read8(sregs_[data_seg_], off);
            break;
        }
        case 0xA1: {
            const uint16_t off = fetch16();
            regs_[AX] = memory_.read16(sregs_[data_seg_], off);
            break;
        }
        case 0xA2: {
            const uint16_t off = fetch16();
            memory_.write8(sregs_[data_seg_], off, reg8(AL));
            break;
        }
        case 0xA3: {
            const uint16_t off = fetch16();
            memory_.write16(sregs_[data_seg_], off, regs_[AX]);
            break;
        }
        case 0xA4: case 0xA5: case 0xA6: case 0xA7:
        case 0xAA: case 0xAB: case 0xAC: case 0xAD: case 0xAE: case 0xAF:
            string_op(op);
            break;
        case 0xA8: logic<uint8_t>(uint8_t(reg8(AL) & fetch8())); break;
        case 0xA9: logic<uint16_t>(uint16_t(regs_[AX] & fetch16())); break;

        case 0xB0: case 0xB1: case 0xB2: case 0xB3:
        case 0xB4: case 0xB5: case 0xB6: case 0xB7:
            reg8(op & 7) = fetch8();
            break;
        case 0xB8: case 0xB9: case 0xBA: case 0xBB:
        case 0xBC: case 0xBD: case 0xBE: case 0xBF:
            regs_[op & 7] = fetch16();
            break;

        // C0h-C1h and C8h-C9h repeat C2h-C3h and CAh-CBh on the 8086.
        case 0xC0: case 0xC2: {
            const uint16_t n = fetch16();
            ip_ = pop16();
            regs_[SP] = uint16_t(regs_[SP] + n);
            break;
        }
        case 0xC1: case 0xC3: ip_ = pop16(); break;
        case 0xC4: case 0xC5: {
            const ModRM m = decode_modrm();
            if (m.is_reg()) break;  // no far pointer to load
            regs_[m.reg] = memory_.read16(m.seg, m.off);
            sregs_[op == 0xC4 ? ES : DS] = memory_.read16(m.seg, uint16_t(m.off + 2));
            break;
        }
        case 0xC6: {
            const ModRM m = decode_modrm();
            write_rm8(m, fetch8());
            break;
        }
        case 0xC7: {
            const ModRM m = decode_modrm();
            write_rm16(m, fetch16());
            break;
        }
        case 0xC8: case 0xCA: {
            const uint16_t n = fetch16();
            ip_ = pop16();
            sregs_[CS] = pop16();
            regs_[SP] = uint16_t(regs_[SP] + n);
            break;
        }
        case 0xC9: case 0xCB:
            ip_ = pop16();
            sregs_[CS] = pop16();
            break;
        case 0xCC: interrupt(3); break;
        case 0xCD: interrupt(fetch8()); break;
        case 0xCE:
            if (of_) interrupt(4);
            break;
        case 0xCF:
            ip_ = pop16();
            sregs_[CS] = pop16();
            set_flags(pop16());
            break;

        case 0xD0: case 0xD1: case 0xD2: case 0xD3: group_shift(op); break;
        case 0xD4: aam(fetch8()); break;
        case 0xD5: aad(fetch8()); break;
        case 0xD6: reg8(AL) = cf_ ? 0xFF : 0x00; break;  // SALC
        case 0xD7:
            reg8(AL) = memory_.read8(sregs_[data_seg_], uint16_t(regs_[BX] + reg8(AL)));
            break;
        case 0xD8 ... 0xDF: {
            // Coprocessor escapes: the 8086 reads the memory operand for
            // the coprocessor and does nothing else.
            const ModRM m = decode_modrm();
            if (!m.is_reg()) (void)memory_.read16(m.seg, m.off);
            break;
        }

        case 0xE0: case 0xE1: case 0xE2: {
            const int8_t d = int8_t(fetch8());
            const uint16_t cx = regs_[CX] = uint16_t(regs_[CX] - 1);
            bool go = cx != 0;
            if (op == 0xE0) go = go && !zf();
            if (op == 0xE1) go = go && zf();
            if (go) ip_ = uint16_t(ip_ + d);
            break;
        }
        case 0xE3: {
            const int8_t d = int8_t(fetch8());
            if (regs_[CX] == 0) ip_ = uint16_t(ip_ + d);
            break;
        }
        case 0xE4: reg8(AL) = ports_.in8(fetch8()); break;
        case 0xE5: regs_[AX] = ports_.in16(fetch8()); break;
        case 0xE6: ports_.out8(fetch8(), reg8(AL)); break;
        case 0xE7: ports_.out16(fetch8(), regs_[AX]); break;
        case 0xE8: {
            const uint16_t d = fetch16();
            push16(ip_);
            ip_ = uint16_t(ip_ + d);
            break;
        }
        case 0xE9: {
            const uint16_t d = fetch16();
            ip_ = uint16_t(ip_ + d);
            break;
        }
        case 0xEA: {
            const uint16_t off = fetch16();
            const uint16_t seg = fetch16();
            far_jump(seg, off);
            break;
        }
        case 0xEB: {
            const int8_t d = int8_t(fetch8());
            ip_ = uint16_t(ip_ + d);
            break;
        }
        case 0xEC: reg8(AL) = ports_.in8(regs_[DX]); break;
        case 0xED: regs_[AX] = ports_.in16(regs_[DX]); break;
        case 0xEE: ports_.out8(regs_[DX], reg8(AL)); break;
        case 0xEF: ports_.out16(regs_[DX], regs_[AX]); break;

        case 0xF4:
            halted_ = true;
            attention_ = true;
            break;
        case 0xF5: cf_ ^= 1; break;
        case 0xF6: group_unary8(); break;
        case 0xF7: group_unary16(); break;
        case 0xF8: cf_ = 0; break;
        case 0xF9: cf_ = 1; break;
        case 0xFA: control_ = uint16_t(control_ & ~IF); break;
        case 0xFB: control_ = uint16_t(control_ | IF); break;
        case 0xFC: control_ = uint16_t(control_ & ~DF); break;
        case 0xFD: control_ = uint16_t(control_ | DF); break;
        case 0xFE: group_fe(); break;
        case 0xFF: group_ff(); break;
    }
}

#undef ALU_FORMS

}  // namespace platform::cpu
