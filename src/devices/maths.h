// The elementary functions of reals with their domain tests, and the
// conversion of a real to a 16-bit integer. The domain tests look only at
// the high 32 bits of the double (the sign, the exponent and the top of the
// fraction), so their thresholds are exact binary values:
//
//   sin, cos, tan  exponent field 434h or more (|x| >= 2^53, infinities and
//                  NaNs too): TLOSS, 0.0
//   exp            high word 40862E42h or more, positive: OVERFLOW, the
//                  largest double H; 4086232Bh or more with the sign set:
//                  0.0 without a report
//   log            the high 16 bits zero apart from the sign (zero and the
//                  smallest denormals): SING, -H; else a set sign: DOMAIN, -H
//   sqrt           the high 16 bits zero apart from the sign: x itself;
//                  else a set sign: DOMAIN, 0.0
//   atan           no domain error
// Inside their domains the values are the host's, as accurate as its
// library's functions.
#pragma once

#include <cstdint>

namespace devices {

enum class Function { Sin, Cos, Tan, Atan, Exp, Log, Sqrt };

struct MathResult {
    double value = 0.0;
    // The kind of domain error to report ("DOMAIN", "SING", "OVERFLOW",
    // "TLOSS"), or nullptr when there is none.
    const char* error = nullptr;
};

// The name a domain report gives the function: "sin", "cos", "tan",
// "atan", "exp", "log", "sqrt".
const char* function_name(Function f);

MathResult evaluate(Function f, double x);

// x rounded toward zero, modulo 65536, as a two's complement 16-bit value;
// defined for every double: the wrap holds for any magnitude (a finite
// double of 2^68 or more is a multiple of 65536 and gives 0), and
// infinities and NaNs give 0. No conversion outside the host's integer
// range ever happens.
int16_t truncate(double x);

}  // namespace devices
