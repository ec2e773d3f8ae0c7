// The domain tests and the functions.
#include "devices/maths.h"

#include <cfloat>
#include <cmath>
#include <cstring>

namespace devices {

namespace {
constexpr double kLargest = DBL_MAX;  // bits 7FEFFFFFFFFFFFFFh
constexpr uint32_t kSign = 0x80000000u;
// The exponent field is biased by 3FFh, and 3FFh + 53 = 434h.
constexpr uint32_t kTrigLimitExponent = 0x434;   // 2^53
constexpr uint32_t kExpOverflow = 0x40862E42u;   // 709.7822265625
constexpr uint32_t kExpUnderflow = 0x4086232Bu;  // 708.39599609375
constexpr double kWrap = 65536.0;

// Copying the bytes reads the bit pattern without breaking the aliasing rules; the shift keeps the
// sign, the exponent and the top 20 fraction bits.
uint32_t high_word(double x) {
    uint64_t bits = 0;
    std::memcpy(&bits, &x, sizeof bits);
    return uint32_t(bits >> 32);
}
uint32_t exponent(uint32_t high) { return (high >> 20) & 0x7FF; }
// Zero apart from the sign in the high 16 bits.
bool counts_as_zero(uint32_t high) { return (high & 0x7FFF0000u) == 0; }
}  // namespace

const char* function_name(Function f) {
    switch (f) {
        case Function::Sin: return "sin";
        case Function::Cos: return "cos";
        case Function::Tan: return "tan";
        case Function::Atan: return "atan";
        case Function::Exp: return "exp";
        case Function::Log: return "log";
        case Function::Sqrt: return "sqrt";
    }
    return "";
}

MathResult evaluate(Function f, double x) {
    const uint32_t high = high_word(x);
    const bool negative = (high & kSign) != 0;
    switch (f) {
        case Function::Sin:
        case Function::Cos:
        case Function::Tan:
            // Infinities and NaNs have exponent field 7FFh, so they stop here as well.
            if (exponent(high) >= kTrigLimitExponent) return {0.0, "TLOSS"};
            return {f == Function::Sin ? std::sin(x) : f == Function::Cos ? std::cos(x) : std::tan(x)};
        case Function::Atan: return {std::atan(x)};
        case Function::Exp: {
            // With the sign cleared, words of either sign compare by size as plain integers: -709
            // gives 40862800h, which is past the underflow limit, so the result is 0.0.
            const uint32_t magnitude = high & ~kSign;
            if (!negative && magnitude >= kExpOverflow) return {kLargest, "OVERFLOW"};
            if (negative && magnitude >= kExpUnderflow) return {0.0};
            return {std::exp(x)};
        }
        case Function::Log:
            // Zero is tested before the sign, so -0.0 reports SING and not DOMAIN.
            if (counts_as_zero(high)) return {-kLargest, "SING"};
            if (negative) return {-kLargest, "DOMAIN"};
            return {std::log(x)};
        case Function::Sqrt:
            // Returning x itself keeps the sign of -0.0.
            if (counts_as_zero(high)) return {x};
            if (negative) return {0.0, "DOMAIN"};
            return {std::sqrt(x)};
    }
    return {x};
}

int16_t truncate(double x) {
    // This must come first: fmod of an infinity is a NaN, and converting a NaN to an integer is
    // undefined.
    if (!std::isfinite(x)) return 0;
    // fmod is exact: the remainder of an integer-valued double by 2^16 lies
    // in (-65536, 65536), where the conversion to 32 bits is defined.
    const double r = std::fmod(std::trunc(x), kWrap);
    // The unsigned step does the wrap: 40000.7 leaves 40000, or 9C40h, which reads as -25536;
    // 70000.9 leaves 4464.
    return int16_t(uint16_t(int32_t(r)));
}

}  // namespace devices
