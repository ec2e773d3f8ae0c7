// The real procedures over their parameter blocks (offsets from the first
// byte above the return address; +0 is the leading word, never read):
//
//   _plusr _minusr _timesr _divr _compopr
//                +2..+9 right, +10..+17 left; a result to +10..+17
//   _negopr      +2..+9 the real, negated in place
//   _float_top   +2..+7 reserved, +8 integer; the real to +2..+9
//   _float_lower +2..+7 reserved, +8..+15 real, +16 integer; the real
//                moves to +2..+9, the integer's real to +10..+17
//
// Arithmetic is IEEE double precision with the host's default environment:
// overflow gives an infinity, an invalid operation a NaN, and nothing
// traps. Only a zero divisor is checked.
#include "values/reals.h"

#include <cstdint>

#include "linker/param_block.h"

namespace values {

namespace {
constexpr uint16_t kRight = 2;
constexpr uint16_t kLeft = 10;
constexpr uint16_t kOperand = 2;
constexpr uint16_t kReserved = 2;
constexpr uint16_t kTopInteger = 8;
constexpr uint16_t kLowerReal = 8;
constexpr uint16_t kLowerInteger = 16;
constexpr uint16_t kRealSize = 8;
constexpr uint16_t kIntegerSize = 2;
constexpr uint64_t kSignBit = uint64_t(1) << 63;

double real_at(const linker::ParamBlock& b, uint16_t at) {
    double v;
    b.read(at, &v, sizeof v);
    return v;
}
void set_real(linker::ParamBlock& b, uint16_t at, double v) { b.write(at, &v, sizeof v); }
}  // namespace

void Reals::define(linker::ProcedureTable& table) {
    table.define("_plusr", [this] { plusr(); });
    table.define("_minusr", [this] { minusr(); });
    table.define("_timesr", [this] { timesr(); });
    table.define("_divr", [this] { divr(); });
    table.define("_negopr", [this] { negopr(); });
    table.define("_compopr", [this] { compopr(); });
    table.define("_float_top", [this] { float_top(); });
    table.define("_float_lower", [this] { float_lower(); });
}

template <typename Op>
void Reals::arithmetic(Op op) {
    linker::ParamBlock b(machine_);
    set_real(b, kLeft, op(real_at(b, kLeft), real_at(b, kRight)));
}

void Reals::plusr() {
    arithmetic([](double l, double r) { return l + r; });
}
void Reals::minusr() {
    arithmetic([](double l, double r) { return l - r; });
}
void Reals::timesr() {
    arithmetic([](double l, double r) { return l * r; });
}

void Reals::divr() {
    // 0.0 and -0.0 both compare equal to zero.
    if (real_at(linker::ParamBlock(machine_), kRight) == 0.0) fatal_.saerror("Real divide by zero");
    arithmetic([](double l, double r) { return l / r; });
}

void Reals::negopr() {
    // The sign flips whatever the value: 0.0 becomes -0.0, a NaN keeps
    // its payload.
    linker::ParamBlock b(machine_);
    uint64_t bits;
    b.read(kOperand, &bits, sizeof bits);
    bits ^= kSignBit;
    b.write(kOperand, &bits, sizeof bits);
}

void Reals::compopr() {
    const linker::ParamBlock b(machine_);
    const double l = real_at(b, kLeft), r = real_at(b, kRight);
    // Equal first, then below; anything else, a NaN on either side
    // included, is 1.
    const int16_t order = l == r ? 0 : l < r ? -1 : 1;
    machine_.cpu().set(platform::cpu::AX, uint16_t(order));
}

void Reals::float_top() {
    // Over the integer and the six reserved bytes below it.
    linker::ParamBlock b(machine_);
    set_real(b, kReserved, double(b.integer(kTopInteger)));
}

void Reals::float_lower() {
    // The real moves down over the reserved bytes, as its bytes (a NaN
    // stays as it is); the integer's real ends where the integer ended.
    linker::ParamBlock b(machine_);
    uint8_t real[kRealSize];
    b.read(kLowerReal, real, sizeof real);
    const double widened = double(b.integer(kLowerInteger));
    b.write(kReserved, real, sizeof real);
    set_real(b, uint16_t(kLowerInteger + kIntegerSize - kRealSize), widened);
}

}  // namespace values
