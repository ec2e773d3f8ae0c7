// What the number readers accept: their character sets and the conversion
// of a token's longest leading number.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace io {

// A plus sign belongs to neither set.
inline constexpr std::string_view kIntegerCharacters = "0123456789-";
inline constexpr std::string_view kRealCharacters = "eE0123456789-.";

// The longest leading part of `token` that is an optional minus sign and
// decimal digits, accumulated in 32 bits (wrapping) and cut to the low 16
// bits taken as signed: the result is the decimal value modulo 65536.
// None when the token starts with no such number.
std::optional<int16_t> convert_integer(std::string_view token);

// The longest leading part of `token` that is a decimal number (optional
// minus sign, digits with an optional point, at least one digit, then an
// optional exponent letter with an optional minus sign and at least one
// digit), converted to the nearest double. None when the
// token starts with no such number.
std::optional<double> convert_real(std::string_view token);

// The length of that leading decimal number, 0 when there is none.
size_t real_prefix_length(std::string_view token);

}  // namespace io
