// The group opcodes whose ModRM reg field selects the operation: shifts and
// rotates (D0h-D3h), the unary group (F6h/F7h: TEST NOT NEG MUL IMUL DIV
// IDIV), and the INC/DEC/CALL/JMP/PUSH groups FEh and FFh, where FE 38h is
// the host call.
#include "platform/cpu/alu.h"
#include "platform/cpu/cpu.h"
#include "platform/cpu/decode.h"

namespace platform::cpu {

// Shifts work bit by bit, as the 8086 does, so a count is never masked.
// The flags of the last step stand. Reg field 6 is the 8086's undocumented
// "set to all ones" operation.
template <typename T> T Cpu::shift(uint8_t op, T v, unsigned count) {
    constexpr T kTop = T(1u << (kBits<T> - 1));
    if (count == 0) return v;
    for (unsigned i = 0; i < count; ++i) {
        switch (op) {
            case 0: cf_ = (v & kTop) ? 1 : 0; v = T((v << 1) | cf_); break;
            case 1: cf_ = v & 1; v = T((v >> 1) | (cf_ ? kTop : 0)); break;
            case 2: {
                const uint32_t out = (v & kTop) ? 1 : 0;
                v = T((v << 1) | cf_);
                cf_ = out;
                break;
            }
            case 3: {
                const uint32_t out = v & 1;
                v = T((v >> 1) | (cf_ ? kTop : 0));
                cf_ = out;
                break;
            }
            case 4: cf_ = (v & kTop) ? 1 : 0; v = T(v << 1); break;
            case 5: cf_ = v & 1; v = T(v >> 1); break;
            case 6: v = T(~T(0)); break;
            default: cf_ = v & 1; v = T((v >> 1) | (v & kTop)); break;
        }
    }
    switch (op) {
        case 0: case 2: case 4:  // left: the top bit against the carry out
            of_ = ((v & kTop) ? 1u : 0u) ^ cf_;
            break;
        case 6:
            of_ = 0;
            cf_ = 0;
            break;
        default:  // right: the two top bits of the result
            of_ = ((v ^ (v << 1)) & kTop) ? 1 : 0;
            break;
    }
    if (op >= 4) {
        set_result(v);
        af_ = 0;
    }
    return v;
}

void Cpu::group_shift(uint8_t opcode) {
    const ModRM m = decode_modrm(ip_);
    const unsigned count = (opcode & 2) ? reg8(CL) : 1;
    if (opcode & 1)
        write_rm16(m, shift<uint16_t>(m.reg(), read_rm16(m), count));
    else
        write_rm8(m, shift<uint8_t>(m.reg(), read_rm8(m), count));
}

void Cpu::divide_error() { interrupt(0); }

// Division as the 8086's microcode does it, as far as anyone can see it:
// the high half of the dividend is first compared with the divisor (a
// subtraction whose flags stand when that ends in a divide error, divisor 0
// included); IDIV divides the magnitudes and fails when the quotient does
// not fit in T's positive half (so -80h and -8000h fail too), leaving the
// flags of the last subtraction of the loop with CF clear. A REP prefix
// before IDIV negates the quotient. Returns false after a divide error.
template <typename T>
bool Cpu::divide(uint32_t dividend, T divisor, bool is_signed, T& quotient, T& remainder) {
    using Wide = uint32_t;
    constexpr unsigned bits = kBits<T>;
    constexpr Wide wide_top = Wide(1) << (2 * bits - 1);
    constexpr Wide wide_mask = bits == 8 ? 0xFFFF : 0xFFFFFFFF;
    const bool dividend_negative = is_signed && (dividend & wide_top);
    const bool divisor_negative = is_signed && (divisor >> (bits - 1));
    const Wide a = dividend_negative ? Wide(-dividend) & wide_mask : dividend;
    const T d = divisor_negative ? T(-divisor) : divisor;
    const T high = T(a >> bits);
    if (high >= d) {
        sub<T>(high, d, 0);
        divide_error();
        return false;
    }
    Wide q = a / d;
    const Wide r = a % d;
    if (is_signed && (q >> (bits - 1))) {
        sub<T>(T((q & 1) ? r + d : r), d, 0);
        cf_ = 0;
        divide_error();
        return false;
    }
    const bool negate = is_signed && ((dividend_negative != divisor_negative) != (repeat_ != 0));
    quotient = T(negate ? Wide(-q) : q);
    remainder = T(dividend_negative ? Wide(-r) : r);
    return true;
}

void Cpu::group_unary8() {
    const ModRM m = decode_modrm(ip_);
    switch (m.reg()) {
        case 0: case 1: logic<uint8_t>(uint8_t(read_rm8(m) & fetch8(ip_))); break;
        case 2: write_rm8(m, uint8_t(~read_rm8(m))); break;
        case 3: write_rm8(m, sub<uint8_t>(0, read_rm8(m), 0)); break;
        case 4: {
            const uint16_t r = uint16_t(reg8(AL) * read_rm8(m));
            regs_[AX] = r;
            cf_ = of_ = (r >> 8) != 0;
            set_result(uint8_t(r >> 8));
            break;
        }
        case 5: {
            const int16_t r = int16_t(int8_t(reg8(AL)) * int8_t(read_rm8(m)));
            regs_[AX] = uint16_t(r);
            cf_ = of_ = r != int8_t(r);
            set_result(uint8_t(r >> 8));
            break;
        }
        default: {
            const uint8_t d = read_rm8(m);
            uint8_t q, r;
            if (!divide<uint8_t>(regs_[AX], d, m.reg() == 7, q, r)) return;
            reg8(AL) = q;
            reg8(AH) = r;
            break;
        }
    }
}

void Cpu::group_unary16() {
    const ModRM m = decode_modrm(ip_);
    switch (m.reg()) {
        case 0: case 1: logic<uint16_t>(uint16_t(read_rm16(m) & fetch16(ip_))); break;
        case 2: write_rm16(m, uint16_t(~read_rm16(m))); break;
        case 3: write_rm16(m, sub<uint16_t>(0, read_rm16(m), 0)); break;
        case 4: {
            const uint32_t r = uint32_t(regs_[AX]) * read_rm16(m);
            regs_[AX] = uint16_t(r);
            regs_[DX] = uint16_t(r >> 16);
            cf_ = of_ = (r >> 16) != 0;
            set_result(uint16_t(r >> 16));
            break;
        }
        case 5: {
            const int32_t r = int32_t(int16_t(regs_[AX])) * int16_t(read_rm16(m));
            regs_[AX] = uint16_t(r);
            regs_[DX] = uint16_t(uint32_t(r) >> 16);
            cf_ = of_ = r != int16_t(r);
            set_result(uint16_t(uint32_t(r) >> 16));
            break;
        }
        default: {
            const uint16_t d = read_rm16(m);
            uint16_t q, r;
            if (!divide<uint16_t>((uint32_t(regs_[DX]) << 16) | regs_[AX], d, m.reg() == 7, q, r))
                return;
            regs_[AX] = q;
            regs_[DX] = r;
            break;
        }
    }
}

// FE /0 and /1 are INC and DEC of a byte. FE 38h lo hi is the host call.
// The other reg values are undefined on the 8086; here they read their
// operand and do nothing else.
void Cpu::group_fe() {
    if (memory_.read8(linear(sregs_[CS], ip_)) == kHostCallModrm) {
        ip_ = uint16_t(ip_ + 1);
        const uint16_t n = fetch16(ip_);
        host_calls_.call(n);
        return;
    }
    const ModRM m = decode_modrm(ip_);
    switch (m.reg()) {
        case 0: write_rm8(m, inc<uint8_t>(read_rm8(m))); break;
        case 1: write_rm8(m, dec<uint8_t>(read_rm8(m))); break;
        default: (void)read_rm8(m); break;
    }
}

// FF /7 repeats FF /6 (PUSH) on the 8086. The far forms need a memory
// operand; with a register operand they do nothing.
void Cpu::group_ff() {
    const ModRM m = decode_modrm(ip_);
    switch (m.reg()) {
        case 0: write_rm16(m, inc<uint16_t>(read_rm16(m))); break;
        case 1: write_rm16(m, dec<uint16_t>(read_rm16(m))); break;
        case 2: {
            const uint16_t target = read_rm16(m);
            push(ip_);
            ip_ = target;
            break;
        }
        case 3: {
            if (m.is_reg()) break;
            const uint16_t off = read16(m.seg(), m.off());
            const uint16_t seg = read16(m.seg(), uint16_t(m.off() + 2));
            push(sregs_[CS]);
            push(ip_);
            far_jump(seg, off);
            break;
        }
        case 4: ip_ = read_rm16(m); break;
        case 5: {
            if (m.is_reg()) break;
            const uint16_t off = read16(m.seg(), m.off());
            const uint16_t seg = read16(m.seg(), uint16_t(m.off() + 2));
            far_jump(seg, off);
            break;
        }
        default: {
            // As with PUSH SP, the register form pushes SP after it moved.
            if (m.is_reg() && m.rm() == SP) {
                push(uint16_t(regs_[SP] - 2));
                break;
            }
            push(read_rm16(m));
            break;
        }
    }
}

template uint8_t Cpu::shift<uint8_t>(uint8_t, uint8_t, unsigned);
template uint16_t Cpu::shift<uint16_t>(uint8_t, uint16_t, unsigned);

}  // namespace platform::cpu
