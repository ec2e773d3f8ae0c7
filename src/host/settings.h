// Every BRINDLE_... setting, read once at start-up from the environment into
// the configuration that is handed down to the PC and the run-time system.
// `brindle` hands its command line to the compiler, so its own settings are
// environment variables (docs/settings.md lists them).
#pragma once

#include <string>
#include <vector>

#include "platform/pc.h"

namespace host {

struct Settings {
    platform::PcConfig pc;
};

// The settings from an environment of "NAME=value" strings. A bad value
// throws std::invalid_argument with a message that names the setting.
Settings read_settings(const std::vector<std::string>& environment);

// The value of NAME in such an environment; "" when it is not set.
std::string environment_value(const std::vector<std::string>& environment, const std::string& name);

}  // namespace host
