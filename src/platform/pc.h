// The assembled PC: the machine (CPU, memory, ports) and the DOS, set up
// from a PcConfig. The BIOS and the display adapter join here as members
// constructed after the machine, so one Pc is one complete computer and
// tests can build as many fresh ones as they like. Built into the
// brindle_dos library (src/platform/dos/CMakeLists.txt globs this file).
#pragma once

#include <string>

#include "platform/bios/bios.h"
#include "platform/dos/dos.h"
#include "platform/machine.h"

namespace platform {

// How the PC is set up. The host reads it from the BRINDLE_... settings
// once at start-up (src/host/settings.h); nothing below reads the
// environment itself.
struct PcConfig {
    // Host folder that is drive C: (BRINDLE_DRIVE_C; empty: the current folder).
    std::string drive_c;
    // Conventional memory in KiB (BRINDLE_MEMORY_KIB), 64 to 640.
    unsigned memory_kib = 640;
    // The terminal front end while standard output is a terminal
    // (BRINDLE_TERMINAL=off: never, the console stays a plain byte stream).
    bool terminal = true;
    // A PNG of the screen written at the end (BRINDLE_SCREENSHOT; "" for none).
    std::string screenshot;
    // Host files that text written to the DOS devices AUX (BRINDLE_AUX) and
    // PRN (BRINDLE_PRN) is appended to; empty: the text goes nowhere.
    std::string aux_file;
    std::string printer_file;
};

class Pc {
public:
    explicit Pc(const PcConfig& config);
    Pc(const Pc&) = delete;
    Pc& operator=(const Pc&) = delete;

    Machine& machine() { return machine_; }
    dos::Dos& dos() { return dos_; }
    bios::Bios& bios() { return bios_; }
    const PcConfig& config() const { return config_; }

private:
    PcConfig config_;
    Machine machine_;
    bios::Bios bios_;
    dos::Dos dos_;
};

}  // namespace platform
