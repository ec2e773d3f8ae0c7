// The text forms of the output procedures: integers, fixed-point reals,
// booleans, the space literal and the right-justification of a number in
// its field.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace io {

// Trailing spaces come from a literal of 37 spaces, so an item is followed
// by at most that many.
constexpr int16_t kSpaceLiteralLength = 37;
inline constexpr std::string_view kSpaceLiteral = "                                     ";
static_assert(kSpaceLiteral.size() == kSpaceLiteralLength);

// Padding is done in a 50-byte area: a padded field and its unpadded
// number together never exceed 49 characters.
constexpr int kPaddingArea = 49;

// Both boolean texts are five characters long.
inline constexpr std::string_view kFalseText = "false";
inline constexpr std::string_view kTrueText = "true ";

// A minus sign for negative values, then the digits without leading zeros.
std::string integer_text(int16_t value);

// A minus sign when the sign bit is set, the integer part in decimal, a
// point and exactly six fractional digits, rounded to the nearest (exact
// ties to the even last digit); never an exponent. The text is exact for
// every finite double, however long. Infinities read "inf" and "-inf",
// NaNs "nan" and "-nan".
std::string real_text(double value);

// Pads `text` with leading spaces to `width` characters, unless it is
// already as wide (never cut) or the padding plus the width exceeds the
// 49-character padding area (then no padding at all).
std::string rightjustify(std::string text, int16_t width);

// The number of trailing spaces actually written for a space count: the
// literal holds 37, and a negative count writes none.
int16_t trailing_spaces(int16_t count);

}  // namespace io
