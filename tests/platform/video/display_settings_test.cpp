// The display settings' values, and the refusal of others.
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/video/display_settings.h"

namespace platform::video {
namespace {

// An unset variable, which arrives as a null pointer, and an empty one must both give the default,
// so neither parser may read through its argument before checking it.
TEST(DisplaySettings, ValuesOfBrindleDisplayAndBrindleTerminal) {
    EXPECT_EQ(parse_display(nullptr), Display::Terminal);
    EXPECT_EQ(parse_display(""), Display::Terminal);
    EXPECT_EQ(parse_display("terminal"), Display::Terminal);
    EXPECT_EQ(parse_display("window"), Display::Window);
    // "off" sets only its own flag and leaves graphics at Ask, so each case checks both fields.
    struct Case {
        const char* value;
        bool off;
        TerminalGraphics graphics;
    } cases[] = {{nullptr, false, TerminalGraphics::Ask}, {"", false, TerminalGraphics::Ask},
                 {"on", false, TerminalGraphics::Ask},    {"off", true, TerminalGraphics::Ask},
                 {"sixel", false, TerminalGraphics::Sixel}, {"blocks", false, TerminalGraphics::HalfBlocks}};
    for (const Case& c : cases) {
        const TerminalSetting s = parse_terminal(c.value);
        EXPECT_EQ(s.off, c.off) << (c.value ? c.value : "unset");
        EXPECT_EQ(s.graphics, c.graphics) << (c.value ? c.value : "unset");
    }
}

TEST(DisplaySettings, OtherValuesAreRefusedByName) {
    // Matching is exact, case included: "Window" is refused although "window" is accepted.
    for (const char* v : {"Window", "x11", "1"}) {
        try {
            parse_display(v);
            // Reached only when the value was accepted; the failure is recorded and the loop goes
            // on to the next value.
            ADD_FAILURE() << v;
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find("BRINDLE_DISPLAY"), std::string::npos);
        }
    }
    // Here only the exception's type is checked, not its text.
    EXPECT_THROW(parse_terminal("yes"), std::invalid_argument);
    EXPECT_THROW(parse_terminal("SIXEL"), std::invalid_argument);
}

}  // namespace
}  // namespace platform::video
