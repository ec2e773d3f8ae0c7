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
#include "platform/video/display_settings.h"
#include "platform/video/adapter.h"

namespace platform {

// How the PC is set up. The host reads it from the BRINDLE_... settings
// once at start-up (src/host/settings.h); nothing below reads the
// environment itself.
struct PcConfig {
    // Host folder that is drive C: (BRINDLE_DRIVE_C; empty: the current folder).
    std::string drive_c;
    // Conventional memory in KiB (BRINDLE_MEMORY_KIB), 64 to 640.
    unsigned memory_kib = 640;
    // The terminal front end while standard output is a terminal, and how
    // it draws graphics (BRINDLE_TERMINAL: on, off, sixel, blocks).
    video::TerminalSetting terminal;
    // Where the screen is shown: the terminal, or a window of its own
    // (BRINDLE_DISPLAY: terminal, window).
    video::Display display = video::Display::Terminal;
    // A PNG of the screen written at the end (BRINDLE_SCREENSHOT; "" for none).
    std::string screenshot;
    // Console text to a host file or pipe ends its lines with LF alone, as
    // text does on this host (BRINDLE_NEWLINE=linux); with `dos` it keeps
    // the DOS's CR LF, byte for byte.
    enum class Newline { Host, Dos };
    Newline newline = Newline::Host;
    // Host files that text written to the DOS devices AUX (BRINDLE_AUX) and
    // PRN (BRINDLE_PRN) is appended to; empty: the text goes nowhere.
    std::string aux_file;
    std::string printer_file;
    // The display adapter: the one brindle is built with (the build option
    // BRINDLE_HERCULES); tests and the test build of brindle choose.
    video::Adapter adapter = video::kBuiltAdapter;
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
