// A PID as a person gives it to brindle-store: the 56-character text that
// `list` prints and brindle prints ("Tue Feb 29 12:34:56 2000 00ab:01 00 02
// 00 ff 00:236a5286", one argument), or its 16 bytes as 32 hexadecimal
// digits.
#pragma once

#include <optional>
#include <string_view>

#include "store/pids/pid.h"

namespace brindle_store {

std::optional<store::Pid> parse_pid(std::string_view text);
// The 32 hexadecimal digits of a PID's bytes.
std::string pid_hex(const store::Pid& pid);

}  // namespace brindle_store
