// The display settings as the configuration holds them, and how their
// values are read: BRINDLE_DISPLAY (where the screen is shown) and
// BRINDLE_TERMINAL (whether and how the terminal shows it).
#pragma once

#include <string>

namespace platform::video {

// Where the screen is shown: in the terminal brindle runs in, or in a
// window of its own on the desktop.
enum class Display { Terminal, Window };

// How the terminal draws graphics: sixel images where it says it can
// (asked once, at the first picture), always sixel, or always half blocks.
enum class TerminalGraphics { Ask, Sixel, HalfBlocks };

struct TerminalSetting {
    bool off = false;  // console output stays a plain byte stream
    TerminalGraphics graphics = TerminalGraphics::Ask;
};

// BRINDLE_DISPLAY: unset, "" or "terminal"; "window". BRINDLE_TERMINAL:
// unset, "" or "on"; "off"; "sixel"; "blocks". Any other value throws
// std::invalid_argument with a message that names the setting.
Display parse_display(const char* value);
TerminalSetting parse_terminal(const char* value);

}  // namespace platform::video
