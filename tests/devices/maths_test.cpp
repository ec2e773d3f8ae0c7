// The mathematical functions' domain tests, substitute values and the
// conversion to an integer, for every kind of double.
#include "devices/maths.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

namespace devices::testing {
namespace {

// Feeds tables of doubles to evaluate and truncate and checks each answer. evaluate gives a value
// with an error word, and the value is compared by its bits; truncate gives a 16-bit integer.
// Where a function cannot give a true result, the tables expect zero or the largest finite double,
// H, with the sign that fits.
constexpr double H = DBL_MAX;
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
constexpr double kDenormal = std::numeric_limits<double>::denorm_min();

// Comparing doubles with == would take 0.0 and -0.0 for equal; their bits differ.
uint64_t bits(double x) {
    uint64_t b = 0;
    std::memcpy(&b, &x, sizeof b);
    return b;
}

// Neighbouring rows straddle the limits: exp still computes at 709.78 but overflows from
// 709.7822265625 on, and sin computes at 2^53 - 1 but gives up at 2^53. A NaN is not passed
// through by the functions tried with one; it meets the same error as an argument out of range.
TEST(Maths, DomainErrorsAndSubstitutes) {
    struct Case {
        Function f;
        double x;
        double want;
        // Null when nothing is to be reported, which includes silent substitutes such as exp's 0
        // at -708.39599609375.
        const char* error;
    } cases[] = {
        {Function::Sqrt, -4.0, 0.0, "DOMAIN"},
        {Function::Sqrt, -0.0, -0.0, nullptr},          // x itself
        {Function::Sqrt, kDenormal, kDenormal, nullptr},  // counts as zero: x itself
        {Function::Sqrt, -kNan, 0.0, "DOMAIN"},
        {Function::Sqrt, 6.25, 2.5, nullptr},
        {Function::Sqrt, kInf, kInf, nullptr},
        {Function::Log, 0.0, -H, "SING"},
        {Function::Log, -0.0, -H, "SING"},
        {Function::Log, kDenormal, -H, "SING"},
        {Function::Log, -1.0, -H, "DOMAIN"},
        {Function::Log, -kInf, -H, "DOMAIN"},
        {Function::Log, 1.0, 0.0, nullptr},
        {Function::Exp, 709.78, std::exp(709.78), nullptr},
        {Function::Exp, 709.7822265625, H, "OVERFLOW"},  // the threshold itself
        {Function::Exp, 709.7823, H, "OVERFLOW"},        // though still finite
        {Function::Exp, kInf, H, "OVERFLOW"},
        {Function::Exp, kNan, H, "OVERFLOW"},
        {Function::Exp, -800.0, 0.0, nullptr},            // silent
        {Function::Exp, -708.39599609375, 0.0, nullptr},
        {Function::Exp, -708.3, std::exp(-708.3), nullptr},
        {Function::Exp, -kInf, 0.0, nullptr},
        {Function::Exp, 0.0, 1.0, nullptr},
        {Function::Sin, 1e16, 0.0, "TLOSS"},
        {Function::Sin, 1e15, std::sin(1e15), nullptr},
        {Function::Sin, 9007199254740992.0, 0.0, "TLOSS"},  // 2^53
        {Function::Sin, 9007199254740991.0, std::sin(9007199254740991.0), nullptr},
        {Function::Cos, -1e16, 0.0, "TLOSS"},
        {Function::Cos, kInf, 0.0, "TLOSS"},
        {Function::Tan, kNan, 0.0, "TLOSS"},
        {Function::Tan, 1.0, std::tan(1.0), nullptr},
        {Function::Atan, kInf, std::atan(kInf), nullptr},
        {Function::Atan, -1.0, std::atan(-1.0), nullptr},
    };
    for (const Case& c : cases) {
        const MathResult r = evaluate(c.f, c.x);
        // to_string prints six decimals, so a failure at kDenormal shows as 0.000000.
        const std::string what = std::string(function_name(c.f)) + "(" + std::to_string(c.x) + ")";
        EXPECT_EQ(bits(r.value), bits(c.want)) << what;
        // EXPECT_STREQ accepts null on either side: two nulls match, and null differs from any
        // text.
        EXPECT_STREQ(r.error, c.error) << what;
    }
}

// The fraction is dropped towards zero, then the low 16 bits are read as signed: 98304.5 becomes
// 98304, less 65536 is 32768, which reads as -32768. From 2^68 on every finite double is a
// multiple of 65536, hence 0 for 1e300. Infinities and NaNs give 0 too.
TEST(Maths, TruncateWrapsEveryDoubleModulo65536) {
    struct Case {
        double x;
        int16_t want;
    } cases[] = {
        {-1.9, -1},
        {65537.9, 1},
        {40000.0, -25536},
        {-32768.9, -32768},
        {98304.5, -32768},
        {0.99, 0},
        {-0.0, 0},
        {4503599627370496.0 + 65541.0, 5},       // 2^52 + 65541
        {-(4503599627370496.0 + 65541.0), -5},
        {9223372036854775808.0, 0},              // 2^63
        {9223372036854775808.0 + 2048.0, 2048},  // 2^63 + 2^11
        {-9223372036854775808.0 - 6144.0, -6144},
        {1e300, 0},
        {-H, 0},
        {kInf, 0},
        {-kInf, 0},
        {kNan, 0},
        {-kNan, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(truncate(c.x), c.want) << c.x;
}

}  // namespace
}  // namespace devices::testing
