// Number texts of the output procedures: the integer and fixed-point forms,
// right-justification with its 49-character rule, and the space counts.
#include "io/number_text.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

namespace io {
namespace {

// Compares the number texts with fixed tables and, for reals, with the C library's own %f output,
// which this helper supplies. Its 400 bytes hold the longest finite result: a sign, 309 digits,
// the point, six decimals and the closing zero. The justification and space count tests probe both
// sides of each limit, where padding is dropped or clamped.
std::string c_library_fixed(double v) {
    std::vector<char> buf(400);
    int n = std::snprintf(buf.data(), buf.size(), "%f", v);
    return std::string(buf.data(), size_t(n));
}

TEST(IntegerText, DigitsAndSign) {
    struct Case { int16_t value; const char* text; };
    for (auto c : {Case{0, "0"}, Case{7, "7"}, Case{-1, "-1"}, Case{32767, "32767"},
                   Case{-32768, "-32768"}, Case{100, "100"}}) {
        EXPECT_EQ(integer_text(c.value), c.text) << c.value;
    }
}

TEST(RealText, SixFixedDecimalsWithoutExponent) {
    struct Case { double value; const char* text; };
    // The sign survives when every digit rounds to zero, as for -1e-9. 999999.9999995 and
    // 0.0000015 look like ties, but their nearest doubles lie below and above the half, so the
    // first rounds down and the second up.
    for (auto c : {Case{1.0, "1.000000"}, Case{-0.25, "-0.250000"}, Case{0.0, "0.000000"},
                   Case{-0.0, "-0.000000"}, Case{3.14159265358979, "3.141593"},
                   Case{1e20, "100000000000000000000.000000"},
                   Case{0.0078125, "0.007812"},      // exact tie: the even digit stays
                   Case{0.0234375, "0.023438"},      // exact tie: rounds up to even
                   Case{0.0000005, "0.000000"},      // just below the tie in binary
                   Case{-1e-9, "-0.000000"}, Case{999999.9999995, "999999.999999"}, Case{0.0000015, "0.000002"}}) {
        EXPECT_EQ(real_text(c.value), c.text) << c.value;
    }
}

TEST(RealText, NonFiniteValues) {
    EXPECT_EQ(real_text(std::numeric_limits<double>::infinity()), "inf");
    EXPECT_EQ(real_text(-std::numeric_limits<double>::infinity()), "-inf");
    EXPECT_EQ(real_text(std::numeric_limits<double>::quiet_NaN()), "nan");
}

TEST(RealText, AgreesWithTheCLibraryOverAWideTable) {
    std::vector<double> values = {DBL_MAX, -DBL_MAX, DBL_MIN, DBL_TRUE_MIN, 1e91, 9.99e90,
                                  1e-7, 5e-7, 4.9999999e-7, 0.1, 0.5, 1.5, 2.5, 123456.789,
                                  4294967296.0, 9007199254740993.0, 1e300, 65536.0 * 65536.0 * 3};
    // A fixed seed makes a failing value come back on every run.
    std::mt19937_64 rng(12345);
    std::uniform_int_distribution<uint64_t> any_bits;
    std::uniform_real_distribution<double> mantissa(1.0, 10.0);
    std::uniform_int_distribution<int> exponent(-12, 100);
    for (int i = 0; i < 20000; ++i) {
        values.push_back(mantissa(rng) * std::pow(10.0, exponent(rng)) * (i % 2 ? -1 : 1));
        // Random bit patterns spread over the whole exponent range, including magnitudes the
        // scaled values above do not reach.
        uint64_t bits = any_bits(rng);
        double d;
        std::memcpy(&d, &bits, sizeof d);
        // Infinities and NaNs are left out because the C library may print a NaN with a sign,
        // while real_text is expected to give plain nan.
        if (std::isfinite(d)) values.push_back(d);
    }
    // Values on the six-decimal grid and halfway between its points.
    for (int k = -2000; k <= 2000; ++k) {
        values.push_back(k / 1e6);
        // Most of these halves have no exact binary form, so they fall just above or below the tie
        // and test rounding from the full value.
        values.push_back((k + 0.5) / 1e6);
        // Sixty-fourths need at most six decimals (1/64 is 0.015625), so these must come out
        // exact.
        values.push_back(k / 64.0);
    }
    // ASSERT stops at the first mismatch instead of listing thousands.
    for (double v : values) ASSERT_EQ(real_text(v), c_library_fixed(v)) << v;
}

TEST(RealText, LongestTextIsWhole) {
    const std::string text = real_text(DBL_MAX);
    EXPECT_EQ(text.size(), 309u + 7u);
    EXPECT_EQ(text.substr(0, 6), "179769");
    EXPECT_EQ(text.substr(text.size() - 7), ".000000");
}

TEST(Rightjustify, FieldWidthsAndThePaddingArea) {
    struct Case { const char* text; int16_t width; const char* result; };
    const std::string pad24(24, ' '), pad21(21, ' ');
    // The cases fit a limit of 49 on width plus padding. For 5, width 25 needs 24 spaces and
    // reaches 49, while width 26 needs 25 and reaches 51, so the text comes back with no padding
    // at all. For -32768, width 27 gives 27 + 21 = 48 and width 28 gives 50. A width no larger
    // than the text, zero or negative also leaves it unchanged and never cuts it.
    for (auto c : {Case{"-32768", 8, "  -32768"}, Case{"5", 0, "5"}, Case{"5", -3, "5"},
                   Case{"12345", 3, "12345"}, Case{"3.141593", 12, "    3.141593"},
                   Case{"5", 26, "5"}, Case{"-32768", 28, "-32768"}, Case{"5", 1, "5"}}) {
        EXPECT_EQ(rightjustify(c.text, c.width), c.result) << c.text << " in " << c.width;
    }
    EXPECT_EQ(rightjustify("5", 25), pad24 + "5");
    EXPECT_EQ(rightjustify("-32768", 27), pad21 + "-32768");
}

TEST(TrailingSpaces, ClampedToTheLiteral) {
    struct Case { int16_t count; int16_t spaces; };
    // Counts above 37 give 37 spaces and negative ones give none, down to both ends of the 16-bit
    // range.
    for (auto c : {Case{0, 0}, Case{1, 1}, Case{37, 37}, Case{38, 37}, Case{32767, 37},
                   Case{-1, 0}, Case{-32768, 0}}) {
        EXPECT_EQ(trailing_spaces(c.count), c.spaces) << c.count;
    }
}

}  // namespace
}  // namespace io
