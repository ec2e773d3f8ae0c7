// The real procedures through their stubs: results in the left operand's
// place, the widening of integers into the reserved bytes, the zero
// divisor of either sign, and infinities and NaNs without a host fault.
#include <cmath>
#include <cstring>
#include <limits>

#include "values/values_fixture.h"

namespace values::testing {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
const double kNan = std::numeric_limits<double>::quiet_NaN();

class RealsTest : public ValuesTest {
protected:
    RealsTest() { fatal.terminated = true; }  // reports only

    double real_at(uint16_t at) const {
        double v;
        std::memcpy(&v, block(at, 8).data(), 8);
        return v;
    }
    uint64_t bits_at(uint16_t at) const {
        uint64_t v;
        std::memcpy(&v, block(at, 8).data(), 8);
        return v;
    }
    // left op right through the procedure; the real left in +10.
    double arithmetic(const char* name, double left, double right) {
        EXPECT_EQ(call(name, Operands().real(left).real(right)), "") << name;
        return real_at(10);
    }
    int16_t compare(double left, double right) {
        EXPECT_EQ(call("_compopr", Operands().real(left).real(right)), "");
        return int16_t(ax());
    }
};

bool same(double a, double b) {
    return std::isnan(a) ? std::isnan(b) : a == b && std::signbit(a) == std::signbit(b);
}

TEST_F(RealsTest, ArithmeticWritesOverTheLeftOperand) {
    struct Case {
        const char* name;
        double left, right, result;
    } cases[] = {
        {"_plusr", 1.5, 2.25, 3.75},
        {"_minusr", 1.0, 3.0, -2.0},
        {"_minusr", 3.0, 1.0, 2.0},
        {"_timesr", -1.5, 4.0, -6.0},
        {"_divr", 1.0, 3.0, 1.0 / 3.0},
        {"_divr", -7.0, 2.0, -3.5},
        {"_plusr", 0.1, 0.2, 0.1 + 0.2},  // double precision, not more
        {"_timesr", 1e308, 10.0, kInf},
        {"_minusr", kInf, kInf, kNan},
        {"_timesr", 0.0, kInf, kNan},
        {"_divr", 1.0, kInf, 0.0},
        {"_divr", kNan, 2.0, kNan},
        {"_plusr", -0.0, -0.0, -0.0},
    };
    for (const Case& c : cases) {
        const double got = arithmetic(c.name, c.left, c.right);
        EXPECT_TRUE(same(got, c.result)) << c.name << " " << c.left << " " << c.right << " gave " << got;
        EXPECT_EQ(real_at(2), c.right) << "the right operand stays";
    }
}

TEST_F(RealsTest, DivisionByZeroOfEitherSignEndsTheProgram) {
    for (const double zero : {0.0, -0.0}) {
        EXPECT_EQ(call("_divr", Operands().real(1.0).real(zero)), "Real divide by zero");
        EXPECT_EQ(real_at(10), 1.0) << "nothing written";
    }
    EXPECT_EQ(call("_divr", Operands().real(0.0).real(0.0)), "Real divide by zero");
    // The report names whatever context another procedure left.
    EXPECT_FALSE(context.recorded());
}

TEST_F(RealsTest, NegationFlipsTheSignOnly) {
    struct Case {
        double value;
        double result;
    } cases[] = {{0.0, -0.0}, {-0.0, 0.0}, {2.5, -2.5}, {-kInf, kInf}};
    for (const Case& c : cases) {
        ASSERT_EQ(call("_negopr", Operands().real(c.value)), "");
        EXPECT_TRUE(same(real_at(2), c.result)) << c.value;
    }
    // A NaN keeps its payload.
    const uint64_t nan_bits = 0x7FF8000000001234;
    double nan;
    std::memcpy(&nan, &nan_bits, 8);
    ASSERT_EQ(call("_negopr", Operands().real(nan)), "");
    EXPECT_EQ(bits_at(2), nan_bits | uint64_t(1) << 63);
}

TEST_F(RealsTest, CompoprOrdersLeftAgainstRight) {
    struct Case {
        double left, right;
        int16_t order;
    } cases[] = {
        {2.0, 3.0, -1}, {3.0, 2.0, 1}, {2.0, 2.0, 0}, {-0.0, 0.0, 0}, {0.0, -0.0, 0},
        {-kInf, kInf, -1}, {kInf, kInf, 0}, {1e-320, 0.0, 1},
        // Unordered: neither equal nor below, so 1, whichever side the NaN is.
        {kNan, 1.0, 1}, {1.0, kNan, 1}, {kNan, kNan, 1},
    };
    for (const Case& c : cases) EXPECT_EQ(compare(c.left, c.right), c.order) << c.left << " " << c.right;
}

TEST_F(RealsTest, FloatTopWidensIntoTheReservedBytesBelow) {
    for (const int16_t i : {int16_t(-5), int16_t(0), int16_t(32767), int16_t(-32768)}) {
        ASSERT_EQ(call("_float_top", Operands().word(i).raw(std::vector<uint8_t>(6, 0xCC))), "");
        EXPECT_EQ(real_at(2), double(i)) << i;
    }
}

TEST_F(RealsTest, FloatLowerWidensTheIntegerAboveTheReal) {
    ASSERT_EQ(call("_float_lower", Operands().word(7).real(0.5).raw(std::vector<uint8_t>(6, 0xCC))), "");
    EXPECT_EQ(real_at(2), 0.5);
    EXPECT_EQ(real_at(10), 7.0);
    // The real moves as its bytes: a signalling NaN stays one.
    const uint64_t snan_bits = 0x7FF0000000000001;
    double snan;
    std::memcpy(&snan, &snan_bits, 8);
    ASSERT_EQ(call("_float_lower", Operands().word(-3).real(snan).raw(std::vector<uint8_t>(6))), "");
    EXPECT_EQ(bits_at(2), snan_bits);
    EXPECT_EQ(real_at(10), -3.0);
}

}  // namespace
}  // namespace values::testing
