#include "platform/pc.h"

#include <stdexcept>

#include "platform/video/front_end.h"

namespace platform {

namespace {

dos::DosConfig dos_config(const PcConfig& config) {
    if (config.memory_kib < 64 || config.memory_kib > 640)
        throw std::invalid_argument("conventional memory must be 64 to 640 KiB");
    dos::DosConfig d;
    d.drive_c = config.drive_c.empty() ? "." : config.drive_c;
    d.memory_top = uint16_t(config.memory_kib * 64);  // 64 paragraphs a KiB
    d.aux_file = config.aux_file;
    d.printer_file = config.printer_file;
    d.host_line_ends = config.newline == PcConfig::Newline::Host;
    return d;
}

bios::BiosSettings bios_settings(const PcConfig& config) {
    bios::BiosSettings s;
    s.adapter = config.adapter;
    s.memory_kb = uint16_t(config.memory_kib);
    s.terminal = video::FrontEnd::wanted(config.terminal, s.out_fd);
    s.terminal_graphics = config.terminal.graphics;
    s.display = config.display;
    s.screenshot = config.screenshot;
    s.host_line_ends = config.newline == PcConfig::Newline::Host;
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
