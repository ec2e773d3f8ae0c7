// The character devices that DOS opens by name: CON, NUL, AUX (also COM1)
// and PRN (also LPT1). A path names a device when its last component's base
// name is one of these, whatever its extension and whatever folder leads to
// it (the folder itself must exist, as on DOS, so "SUB\NUL" tells whether
// SUB is there). A trailing colon ("PRN:") is allowed.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/dos/files.h"

namespace platform::dos {

// The device a last path component names, or NamedDevice::None.
NamedDevice device_named(std::string_view component);

// Device information words (function 44h/00h) of the named devices.
namespace device_word {
constexpr uint16_t kConsole = 0x80D3;  // device, console input and output, fast output, not at end
constexpr uint16_t kNull = 0x8084;     // device, the NUL device
constexpr uint16_t kAux = 0x80C0;      // device, not at end
constexpr uint16_t kPrinter = 0xA0C0;  // device, output until busy, not at end
}  // namespace device_word

uint16_t device_word_of(NamedDevice d);

}  // namespace platform::dos
