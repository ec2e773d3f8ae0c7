// Arithmetic and logic with the 8086's flag results, stored as flag parts
// (see cpu.h). result_ holds the result sign-extended to 32 bits, so SF is
// its top bit and ZF is "zero after dropping the top bit": a sign-extended
// 8- or 16-bit value is never 80000000h, which leaves that value free to
// stand for ZF and SF set together when a flag word is loaded.
#pragma once

#include <array>
#include <type_traits>

#include "platform/cpu/cpu.h"
#include "platform/cpu/decode.h"

namespace platform::cpu {

// PF is set when the low byte of a result has an even number of one bits.
inline constexpr std::array<bool, 256> kEvenParity = [] {
    std::array<bool, 256> t{};
    for (int i = 0; i < 256; ++i) t[i] = (__builtin_popcount(unsigned(i)) & 1) == 0;
    return t;
}();

template <typename T> constexpr unsigned kBits = sizeof(T) * 8;

template <typename T> CPU_INLINE void Cpu::set_result(T r) {
    result_ = uint32_t(int32_t(std::make_signed_t<T>(r)));
    parity_byte_ = uint8_t(r);
}

CPU_INLINE bool Cpu::zf() const { return (result_ << 1) == 0; }
CPU_INLINE bool Cpu::sf() const { return (result_ >> 31) != 0; }
CPU_INLINE bool Cpu::pf() const { return kEvenParity[parity_byte_]; }

// The carry in is 0 or 1, so an addition's carry out is the bit above the
// result and a subtraction's borrow is the sign of the 32-bit difference.
// With no carry in, the host computes the overflow itself.
template <typename T> CPU_INLINE T Cpu::add(T a, T b, uint32_t carry) {
    using S = std::make_signed_t<T>;
    const uint32_t wide = uint32_t(a) + b + carry;
    const T r = T(wide);
    cf_ = wide >> kBits<T>;
    if (__builtin_constant_p(carry) && carry == 0) {
        S ignored;
        of_ = __builtin_add_overflow(S(a), S(b), &ignored);
    } else {
        of_ = (((a ^ r) & (b ^ r)) >> (kBits<T> - 1)) & 1;
    }
    af_ = (a ^ b ^ r) & 0x10;
    set_result(r);
    return r;
}

template <typename T> CPU_INLINE T Cpu::sub(T a, T b, uint32_t borrow) {
    using S = std::make_signed_t<T>;
    const uint32_t wide = uint32_t(a) - b - borrow;
    const T r = T(wide);
    cf_ = wide >> 31;
    if (__builtin_constant_p(borrow) && borrow == 0) {
        S ignored;
        of_ = __builtin_sub_overflow(S(a), S(b), &ignored);
    } else {
        of_ = (((a ^ b) & (a ^ r)) >> (kBits<T> - 1)) & 1;
    }
    af_ = (a ^ b ^ r) & 0x10;
    set_result(r);
    return r;
}

template <typename T> CPU_INLINE T Cpu::logic(T r) {
    cf_ = 0;
    of_ = 0;
    af_ = 0;
    set_result(r);
    return r;
}

// INC and DEC leave CF alone.
template <typename T> CPU_INLINE T Cpu::inc(T a) {
    const uint32_t carry = cf_;
    const T r = add<T>(a, 1, 0);
    cf_ = carry;
    return r;
}

template <typename T> CPU_INLINE T Cpu::dec(T a) {
    const uint32_t carry = cf_;
    const T r = sub<T>(a, 1, 0);
    cf_ = carry;
    return r;
}

// The eight ALU operations in their opcode order: ADD OR ADC SBB AND SUB XOR CMP.
// CMP returns its first operand so that callers may store unconditionally.
template <unsigned Op, typename T> CPU_INLINE T Cpu::alu_op(T a, T b) {
    if constexpr (Op == 0) return add<T>(a, b, 0);
    if constexpr (Op == 1) return logic<T>(T(a | b));
    if constexpr (Op == 2) return add<T>(a, b, cf_);
    if constexpr (Op == 3) return sub<T>(a, b, cf_);
    if constexpr (Op == 4) return logic<T>(T(a & b));
    if constexpr (Op == 5) return sub<T>(a, b, 0);
    if constexpr (Op == 6) return logic<T>(T(a ^ b));
    if constexpr (Op == 7) {
        sub<T>(a, b, 0);
        return a;
    }
}

template <typename T> CPU_INLINE T Cpu::alu(uint8_t op, T a, T b) {
    switch (op & 7) {
        case 0: return alu_op<0, T>(a, b);
        case 1: return alu_op<1, T>(a, b);
        case 2: return alu_op<2, T>(a, b);
        case 3: return alu_op<3, T>(a, b);
        case 4: return alu_op<4, T>(a, b);
        case 5: return alu_op<5, T>(a, b);
        case 6: return alu_op<6, T>(a, b);
        default: return alu_op<7, T>(a, b);
    }
}

// Conditions in the order of the Jcc opcodes 70h-7Fh.
CPU_INLINE bool Cpu::condition(uint8_t cc) const {
    bool r;
    switch (cc >> 1) {
        case 0: r = of_ != 0; break;
        case 1: r = cf_ != 0; break;
        case 2: r = zf(); break;
        case 3: r = cf_ != 0 || zf(); break;
        case 4: r = sf(); break;
        case 5: r = pf(); break;
        case 6: r = sf() != (of_ != 0); break;
        default: r = zf() || sf() != (of_ != 0); break;
    }
    return r != bool(cc & 1);
}

}  // namespace platform::cpu
