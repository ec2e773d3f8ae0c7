#include "platform/pc.h"

#include <cstdlib>
#include <stdexcept>

namespace platform {

PcConfig PcConfig::from_environment() {
    PcConfig config;
    if (const char* drive = std::getenv("BRINDLE_DRIVE_C"); drive != nullptr && *drive != '\0')
        config.drive_c = drive;
    if (const char* kib = std::getenv("BRINDLE_MEMORY_KIB"); kib != nullptr && *kib != '\0') {
        char* end = nullptr;
        const unsigned long value = std::strtoul(kib, &end, 10);
        if (*end != '\0' || value < 64 || value > 640)
            throw std::invalid_argument(std::string("BRINDLE_MEMORY_KIB must be a number of KiB from 64 to 640, not \"") +
                                        kib + "\"");
        config.memory_kib = unsigned(value);
    }
    return config;
}

namespace {

dos::DosConfig dos_config(const PcConfig& config) {
    if (config.memory_kib < 64 || config.memory_kib > 640)
        throw std::invalid_argument("conventional memory must be 64 to 640 KiB");
    dos::DosConfig d;
    d.drive_c = config.drive_c.empty() ? "." : config.drive_c;
    d.memory_top = uint16_t(config.memory_kib * 64);  // 64 paragraphs a KiB
    return d;
}

bios::BiosSettings bios_settings(const PcConfig& config) {
    bios::BiosSettings s = bios::BiosSettings::from_environment();
    s.memory_kb = uint16_t(config.memory_kib);
    return s;
}

}  // namespace

// The BIOS takes its vectors after the DOS has set its own, and the DOS
// console is the BIOS's keyboard and screen.
Pc::Pc(const PcConfig& config)
    : config_(config), bios_(machine_, bios_settings(config)), dos_(machine_, dos_config(config)) {
    bios_.install();
    dos_.set_console(&bios_.console_input(), &bios_.console_output());
    // A person's request to stop (the window closed) ends the running
    // program as Ctrl-Break does, until the host connects its own path.
    bios_.on_interrupt = [this] {
        if (dos_.running_children() > 0) dos_.terminate(0, dos::ExitKind::Break);
    };
}

}  // namespace platform
