// Conversion of the number readers' tokens.
#include "io/number_reading.h"

#include <cstdlib>
#include <string>

namespace io {

namespace {
bool is_digit(char c) { return c >= '0' && c <= '9'; }
}  // namespace

std::optional<int16_t> convert_integer(std::string_view token) {
    size_t i = 0;
    const bool negative = i < token.size() && token[i] == '-';
    if (negative) ++i;
    if (i >= token.size() || !is_digit(token[i])) return std::nullopt;
    uint32_t value = 0;
    for (; i < token.size() && is_digit(token[i]); ++i) value = value * 10 + uint32_t(token[i] - '0');
    if (negative) value = 0u - value;
    return int16_t(uint16_t(value));
}

size_t real_prefix_length(std::string_view token) {
    size_t i = 0;
    if (i < token.size() && token[i] == '-') ++i;
    size_t digits = 0;
    while (i < token.size() && is_digit(token[i])) ++i, ++digits;
    if (i < token.size() && token[i] == '.') {
        ++i;
        while (i < token.size() && is_digit(token[i])) ++i, ++digits;
    }
    if (digits == 0) return 0;
    size_t end = i;
    if (i < token.size() && (token[i] == 'e' || token[i] == 'E')) {
        ++i;
        if (i < token.size() && token[i] == '-') ++i;
        if (i < token.size() && is_digit(token[i])) {
            while (i < token.size() && is_digit(token[i])) ++i;
            end = i;
        }
    }
    return end;
}

std::optional<double> convert_real(std::string_view token) {
    const size_t n = real_prefix_length(token);
    if (n == 0) return std::nullopt;
    // A real is a double: the number is read to the nearest double, never
    // through single precision. The prefix is plain decimal notation, which
    // strtod reads the same in every locale that keeps '.' as its point;
    // the process runs in "C".
    const std::string number(token.substr(0, n));
    return std::strtod(number.c_str(), nullptr);
}

}  // namespace io
