// Reading the BRINDLE_... settings.
#include "host/settings.h"

#include <cstdlib>
#include <stdexcept>

namespace host {

// The first matching entry wins. The "=" in the prefix keeps a name from matching a longer one
// that begins with it. A variable set to nothing looks the same as one not set.
std::string environment_value(const std::vector<std::string>& environment, const std::string& name) {
    const std::string prefix = name + "=";
    for (const std::string& entry : environment)
        if (entry.compare(0, prefix.size(), prefix) == 0) return entry.substr(prefix.size());
    return "";
}

Settings read_settings(const std::vector<std::string>& environment) {
    Settings s;
    auto value = [&](const char* name) { return environment_value(environment, name); };

    s.pc.drive_c = value("BRINDLE_DRIVE_C");
    // An empty value skips the block and leaves the default from PcConfig.
    if (const std::string kib = value("BRINDLE_MEMORY_KIB"); !kib.empty()) {
        // Digits alone: no sign, no blanks, nothing after the number.
        const bool digits = kib.size() <= 3 && kib.find_first_not_of("0123456789") == std::string::npos;
        // Three digits at most cannot overflow strtoul. Malformed text such as "64K" becomes 0,
        // which the range check below rejects with the same message; "0640" is refused too, for
        // its length.
        const unsigned long n = digits ? std::strtoul(kib.c_str(), nullptr, 10) : 0;
        if (n < 64 || n > 640)
            throw std::invalid_argument(
                "BRINDLE_MEMORY_KIB must be a number of KiB from 64 to 640, not \"" + kib + "\"");
        s.pc.memory_kib = unsigned(n);
    }
    s.pc.terminal = platform::video::parse_terminal(value("BRINDLE_TERMINAL").c_str());
    s.pc.display = platform::video::parse_display(value("BRINDLE_DISPLAY").c_str());
    s.pc.screenshot = value("BRINDLE_SCREENSHOT");
    // Only "dos" assigns the field; "linux" or no value keeps the PcConfig default, and other text
    // throws.
    if (const std::string newline = value("BRINDLE_NEWLINE"); newline == "dos")
        s.pc.newline = platform::PcConfig::Newline::Dos;
    else if (!newline.empty() && newline != "linux")
        throw std::invalid_argument("BRINDLE_NEWLINE must be linux or dos, not \"" + newline + "\"");
    s.pc.aux_file = value("BRINDLE_AUX");
    s.pc.printer_file = value("BRINDLE_PRN");
    return s;
}

}  // namespace host
