// The store's configuration, read from "\7layer.sys" with six scanning
// patterns in a fixed order:
//
//   "INDEXFILE=%s\n" "HEAPFILE=%s\n" "PIDLAMFILE=%s\n" "NEWINDEX=%s\n"
//   "OLDINDEX=%s\n" "MACHINEID=%x %x %x\n"
//
// as the C library's formatted input reads them: key text matched literally,
// a value up to the next white space, white space runs skipped where the
// pattern has a line end or blank. Nothing tests whether an entry matched: a
// missing or misspelt entry keeps the setting's previous value, and the next
// pattern starts where the failed match stopped.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "store/pids/pid.h"

namespace store {

constexpr size_t kMaxSettingLength = 79;

struct Settings {
    std::string index_file;
    std::string heap_file;
    std::string pidlam_file;
    std::string new_index;  // read and kept; no operation uses it
    std::string old_index;  // the temporary file of expansion
    MachineId machine_id{};
};

struct ConfigResult {
    Settings settings;
    // The key of a value longer than kMaxSettingLength, which is refused.
    std::optional<std::string> too_long;
};

// Applies the configuration text (already read in text mode) over `previous`.
ConfigResult read_config(std::string_view text, const Settings& previous);

// Text-mode input as the C library gives it: a carriage return before a
// line feed is dropped and Ctrl-Z ends the text.
std::string text_mode(std::string_view raw);

}  // namespace store
