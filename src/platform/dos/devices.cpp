/*
 * Turns the last component of a path into one of the DOS devices, and a device into its
 * information word, with 0 for None.
 */
#include "platform/dos/devices.h"

#include <string>

namespace platform::dos {

NamedDevice device_named(std::string_view component) {
    // The colon goes first, then everything from the first dot, so "prn:" becomes PRN and
    // "Nul.txt" becomes NUL; without a dot the whole component stays.
    if (!component.empty() && component.back() == ':') component.remove_suffix(1);
    component = component.substr(0, component.find('.'));
    std::string name;
    for (char c : component) name += (c >= 'a' && c <= 'z') ? char(c - 32) : c;
    if (name == "CON") return NamedDevice::Console;
    if (name == "NUL") return NamedDevice::Null;
    if (name == "AUX" || name == "COM1") return NamedDevice::Aux;
    if (name == "PRN" || name == "LPT1") return NamedDevice::Printer;
    return NamedDevice::None;
}

uint16_t device_word_of(NamedDevice d) {
    switch (d) {
        case NamedDevice::Console: return device_word::kConsole;
        case NamedDevice::Null: return device_word::kNull;
        case NamedDevice::Aux: return device_word::kAux;
        case NamedDevice::Printer: return device_word::kPrinter;
        case NamedDevice::None: break;
    }
    return 0;
}

}  // namespace platform::dos
