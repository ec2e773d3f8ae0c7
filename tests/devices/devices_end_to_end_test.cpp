// The mouse and the mathematical functions run by brindle.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "support/brindle_run.h"

namespace devices::testing {
namespace {

using test_support::Scratch;

// Runs two test programs through brindle and compares their exit code, standard output and
// standard error with what is expected. Doubles are compared as the hexadecimal digits of their
// bits, so 2.5 is 4004000000000000 and -0.0 differs from 0.0 by its top digit, 8.
std::string hex_double(double x) {
    uint64_t b = 0;
    std::memcpy(&b, &x, sizeof b);
    // Sixteen digits, CR, LF and the closing null take 19 bytes.
    char text[20];
    std::snprintf(text, sizeof text, "%016llX\r\n", static_cast<unsigned long long>(b));
    return text;
}

TEST(DevicesEndToEnd, MathematicalFunctionsWithTheirReports) {
    Scratch s;
    const auto tb = s.install_compiler("dev_maths");
    const auto o = s.run();
    EXPECT_EQ(o.exit_code, 255);
    EXPECT_EQ(o.out, test_support::startup_line(tb) + hex_double(0.0) + hex_double(-0.0) + hex_double(2.5) +
                         hex_double(-DBL_MAX) + hex_double(-DBL_MAX) + hex_double(std::exp(709.78)) +
                         hex_double(DBL_MAX) + hex_double(0.0) + hex_double(0.0) + hex_double(std::sin(1e15)) +
                         hex_double(std::cos(1.0)) + hex_double(std::tan(1.0)) + hex_double(std::atan(1.0)) +
                         "FFFF\r\n0001\r\n9C40\r\n0000\r\n");  // -1, 1, -25536, infinity: 0
    // Both log failures leave the same -DBL_MAX in the output, so only SING and DOMAIN here tell
    // them apart.
    EXPECT_EQ(o.err,
              "sqrt: DOMAIN error\r\n"
              "log: SING error\r\n"
              "log: DOMAIN error\r\n"
              "exp: OVERFLOW error\r\n"
              "sin: TLOSS error\r\n");
}

TEST(DevicesEndToEnd, MouseThroughTheDriversInterrupt) {
    Scratch s;
    const auto tb = s.install_compiler("dev_mouse");
    const auto o = s.run();
    // An assertion, so that an error report ends the test before the longer comparison.
    ASSERT_EQ(o.err, "");
    EXPECT_EQ(o.exit_code, 255);
    // 0140h is 320 and 0064h is 100, half of each dimension.
    EXPECT_EQ(o.out, test_support::startup_line(tb) +
                         "present=0001\r\n"
                         "x=0140\r\ny=0064\r\nbuttons=0000\r\n"  // the reset's centre of 640 x 200
                         "interrupts=0004\r\n"                 // one for every call
                         "absent=0000\r\n");
}

}  // namespace
}  // namespace devices::testing
