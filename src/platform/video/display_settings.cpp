// Reading the display settings' values.
#include "platform/video/display_settings.h"

#include <cstring>
#include <stdexcept>

namespace platform::video {
namespace {

// The match is exact, case and spaces included, so "Window" is refused where "window" is taken.
bool is(const char* value, const char* word) { return std::strcmp(value, word) == 0; }

}  // namespace

Display parse_display(const char* value) {
    // The null test must stay first: strcmp needs a real string, and so does the message built
    // below.
    if (!value || is(value, "") || is(value, "terminal")) return Display::Terminal;
    if (is(value, "window")) return Display::Window;
    throw std::invalid_argument(std::string("BRINDLE_DISPLAY must be \"terminal\" or \"window\", not \"") + value +
                                "\"");
}

TerminalSetting parse_terminal(const char* value) {
    TerminalSetting s;
    // The defaults stand here: off is false and graphics is Ask. Each word below changes one
    // field, so "off" leaves graphics at Ask.
    if (!value || is(value, "") || is(value, "on")) return s;
    if (is(value, "off"))
        s.off = true;
    else if (is(value, "sixel"))
        s.graphics = TerminalGraphics::Sixel;
    else if (is(value, "blocks"))
        s.graphics = TerminalGraphics::HalfBlocks;
    else
        throw std::invalid_argument(std::string("BRINDLE_TERMINAL must be \"on\", \"off\", \"sixel\" or \"blocks\", not \"") +
                                    value + "\"");
    return s;
}

}  // namespace platform::video
