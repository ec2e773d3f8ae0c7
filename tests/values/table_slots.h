// Value slots and keys as the table tests build them: the integer and real
// slots `_tab_insi` and `_tab_insr` make, a PID as a slot, and keys that
// share a bucket.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "store/pids/pid.h"
#include "values/table_layout.h"

namespace values::testing {

using Slot = std::array<uint8_t, 16>;

inline Slot integer_slot(int16_t v) {
    Slot s{};
    s[value_slot::kKind] = value_slot::kIntegerKind;
    s[value_slot::kInteger] = uint8_t(v);
    s[value_slot::kInteger + 1] = uint8_t(uint16_t(v) >> 8);
    return s;
}
inline Slot real_slot(double v) {
    Slot s{};
    s[value_slot::kKind] = value_slot::kRealKind;
    std::memcpy(s.data() + value_slot::kReal, &v, 8);
    return s;
}
inline Slot slot_of(const store::Pid& p) {
    Slot s;
    std::copy(p.bytes.begin(), p.bytes.end(), s.begin());
    return s;
}
inline std::vector<uint8_t> bytes(const Slot& s) { return {s.begin(), s.end()}; }

// The text followed by the number's digits.
inline std::string numbered(const char* text, int n) { return std::string(text).append(std::to_string(n)); }

// 44 characters that every "shared" key begins with: such keys hash alike.
inline const std::string kPrefix(44, 'p');

}  // namespace values::testing
