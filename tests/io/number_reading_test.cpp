// The number readers' conversions: the longest leading number of a token,
// 16-bit wrap of integers, single precision of reals.
#include "io/number_reading.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

namespace io {
namespace {

TEST(ConvertInteger, LongestLeadingNumber) {
    struct Case { const char* token; std::optional<int16_t> value; };
    for (auto c : {Case{"12 ", 12}, Case{"-12x", -12}, Case{"5-3", 5}, Case{"0", 0},
                   Case{"32767", 32767}, Case{"40000", -25536}, Case{"-32768", -32768},
                   Case{"65536", 0}, Case{"-", std::nullopt}, Case{"--5", std::nullopt},
                   Case{"\xff", std::nullopt}, Case{"", std::nullopt}, Case{"007", 7}}) {
        EXPECT_EQ(convert_integer(c.token), c.value) << c.token;
    }
}

TEST(ConvertInteger, BeyondThirtyTwoBitsIsTheValueModulo65536) {
    // 2^32 + 5 and a 30-digit number: the low 16 bits of the decimal value.
    EXPECT_EQ(convert_integer("4294967301"), 5);
    EXPECT_EQ(convert_integer("-4294967301"), -5);
    EXPECT_EQ(convert_integer("123456789012345678901234567890"), int16_t(uint16_t(0x0AD2)));
}

TEST(ConvertReal, NearestDouble) {
    EXPECT_EQ(convert_real("1.5e-3"), 0.0015);
    EXPECT_EQ(convert_real("0.1"), 0.1);
    EXPECT_EQ(convert_real("2.0000001"), 2.0000001);
    EXPECT_NE(*convert_real("2.0000001"), double(2.0000001f));
    EXPECT_EQ(convert_real("-.5"), -0.5);
    EXPECT_EQ(convert_real("7."), 7.0);
    EXPECT_EQ(convert_real("1e"), 1.0);
    EXPECT_EQ(convert_real("1e-"), 1.0);
    EXPECT_EQ(convert_real("1.2.3"), 1.2);
    EXPECT_EQ(convert_real("3-4"), 3.0);
    EXPECT_EQ(convert_real("1E2"), 100.0);
    EXPECT_EQ(convert_real("-"), std::nullopt);
    EXPECT_EQ(convert_real("."), std::nullopt);
    EXPECT_EQ(convert_real("e5"), std::nullopt);
    EXPECT_EQ(convert_real("-.e"), std::nullopt);
    EXPECT_EQ(convert_real("1e50"), 1e50);  // beyond single precision, within double
    EXPECT_TRUE(std::isinf(*convert_real("1e400")));
    EXPECT_TRUE(std::isinf(*convert_real("-1e400")) && *convert_real("-1e400") < 0);
}

// Tokens made of the readers' own characters are read exactly as the C
// library reads their longest number.
TEST(ConvertReal, AgreesWithTheCLibraryOnTokensOfItsCharacters) {
    const std::string alphabet = "eE0123456789-.";
    std::mt19937 rng(99);
    std::uniform_int_distribution<size_t> pick(0, alphabet.size() - 1);
    std::uniform_int_distribution<int> length(1, 14);
    for (int i = 0; i < 50000; ++i) {
        std::string token;
        for (int n = length(rng); n > 0; --n) {
            // Digits are made more likely so that most tokens hold numbers.
            token += rng() % 3 ? char('0' + rng() % 10) : alphabet[pick(rng)];
        }
        char* end = nullptr;
        const double expected = std::strtod(token.c_str(), &end);
        const size_t used = size_t(end - token.c_str());
        ASSERT_EQ(real_prefix_length(token), used) << token;
        if (used) {
            const auto got = convert_real(token);
            ASSERT_TRUE(got.has_value()) << token;
            ASSERT_EQ(std::memcmp(&*got, &expected, sizeof expected), 0) << token;
        } else {
            ASSERT_FALSE(convert_real(token).has_value()) << token;
        }
    }
}

}  // namespace
}  // namespace io
