// Exact fixed-point text of a double with six decimals.
//
// A finite double is m * 2^e with an integer m below 2^53. The six-decimal
// text is the digits of round(m * 2^e * 10^6), with a point before the last
// six. For e < 0 the product m * 10^6 fits in 128 bits and the division by
// 2^-e is a shift with the remainder deciding the rounding; for e >= 0 the
// value is an integer of up to 1024 + 20 bits, held in 32-bit limbs and
// turned into decimal by repeated division by 10^9.
#include <cmath>
#include <cstring>
#include <vector>

#include "io/number_text.h"

namespace io {

namespace {

using u128 = unsigned __int128;

constexpr uint64_t kScale = 1000000;  // six decimals

std::string decimal_of(u128 v) {
    if (v == 0) return "0";
    std::string digits;
    while (v) {
        digits.insert(digits.begin(), char('0' + int(v % 10)));
        v /= 10;
    }
    return digits;
}

// Decimal digits of n * 2^shift for a 128-bit n.
std::string decimal_of_shifted(u128 n, int shift) {
    std::vector<uint32_t> limbs;  // little-endian
    for (int i = 0; i < shift / 32; ++i) limbs.push_back(0);
    const int bits = shift % 32;
    uint32_t carry = 0;
    for (int i = 0; i < 4; ++i) {
        const uint32_t part = uint32_t(n >> (32 * i));
        limbs.push_back(bits ? (part << bits) | carry : part);
        carry = bits ? part >> (32 - bits) : 0;
    }
    limbs.push_back(carry);
    while (limbs.size() > 1 && limbs.back() == 0) limbs.pop_back();

    std::string digits;
    while (!(limbs.size() == 1 && limbs[0] == 0)) {
        uint64_t rem = 0;
        for (size_t i = limbs.size(); i-- > 0;) {
            const uint64_t cur = (rem << 32) | limbs[i];
            limbs[i] = uint32_t(cur / 1000000000u);
            rem = cur % 1000000000u;
        }
        while (limbs.size() > 1 && limbs.back() == 0) limbs.pop_back();
        const bool more = !(limbs.size() == 1 && limbs[0] == 0);
        for (int k = 0; k < 9 && (more || rem); ++k) {
            digits.insert(digits.begin(), char('0' + rem % 10));
            rem /= 10;
        }
    }
    return digits.empty() ? "0" : digits;
}

// round(m * 2^e * 10^6) as decimal digits, ties to even.
std::string scaled_digits(uint64_t m, int e) {
    const u128 n = u128(m) * kScale;
    if (e >= 0) return decimal_of_shifted(n, e);
    const int s = -e;
    if (s >= 127) return "0";  // n < 2^73 lies below half of 2^s
    const u128 unit = u128(1) << s;
    u128 q = n >> s;
    const u128 rem = n & (unit - 1);
    const u128 half = unit >> 1;
    if (rem > half || (rem == half && (q & 1))) ++q;
    return decimal_of(q);
}

}  // namespace

std::string real_text(double value) {
    const bool negative = std::signbit(value);
    const std::string sign = negative ? "-" : "";
    if (std::isnan(value)) return sign + "nan";
    if (std::isinf(value)) return sign + "inf";

    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    const int biased = int((bits >> 52) & 0x7FF);
    uint64_t m = bits & ((uint64_t(1) << 52) - 1);
    int e;
    if (biased == 0) {
        e = -1074;  // subnormal or zero
    } else {
        m |= uint64_t(1) << 52;
        e = biased - 1075;
    }

    std::string digits = scaled_digits(m, e);
    if (digits.size() < 7) digits.insert(0, 7 - digits.size(), '0');
    digits.insert(digits.size() - 6, 1, '.');
    return sign + digits;
}

}  // namespace io
