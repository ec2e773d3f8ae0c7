// The text the test programs print for a run of bytes: two hexadecimal
// digits and a blank for each.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace display::testing {

inline std::string hex_bytes(const std::vector<int>& bytes) {
    std::string s;
    char text[4];
    for (int b : bytes) {
        std::snprintf(text, sizeof text, "%02X ", b);
        s += text;
    }
    return s;
}

}  // namespace display::testing
