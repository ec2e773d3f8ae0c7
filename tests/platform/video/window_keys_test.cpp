// Keys pressed in the window as PC key words.
#include <gtest/gtest.h>

#include <SDL2/SDL_keycode.h>

#include "platform/video/window_keys.h"

namespace platform::video {
namespace {

// Checks how a window key and its held modifiers become a PC key, and which combinations count as
// an interrupt. The first test runs a table through the key translation, where an empty result
// means that the key yields nothing here; the second asks the interrupt question separately.
TEST(WindowKeys, KeysWithoutTextBecomeThePcsKeys) {
    struct Case {
        SDL_Keycode key;
        uint16_t mod;
        PcKey pc;
    };
    // A modifier can change either half of the result: shifted Tab keeps scan code 0Fh but loses
    // its character, while Ctrl-Left and shifted F2 have scan codes of their own. Ctrl with a
    // letter gives its place in the alphabet, so Z, the 26th, is 1Ah.
    const Case cases[] = {
        {SDLK_RETURN, 0, {0x1C, 0x0D, false}},
        {SDLK_KP_ENTER, 0, {0x1C, 0x0D, false}},
        {SDLK_ESCAPE, 0, {0x01, 0x1B, false}},
        {SDLK_BACKSPACE, 0, {0x0E, 0x08, false}},
        {SDLK_TAB, 0, {0x0F, 0x09, false}},
        {SDLK_TAB, KMOD_LSHIFT, {0x0F, 0x00, false}},
        {SDLK_UP, 0, {0x48, 0, false}},
        {SDLK_LEFT, KMOD_LCTRL, {0x73, 0, false}},
        {SDLK_DELETE, 0, {0x53, 0, false}},
        {SDLK_PAGEDOWN, 0, {0x51, 0, false}},
        {SDLK_F1, 0, {0x3B, 0, false}},
        {SDLK_F10, 0, {0x44, 0, false}},
        {SDLK_F2, KMOD_RSHIFT, {0x55, 0, false}},
        {SDLK_F3, KMOD_LALT, {0x6A, 0, false}},
        {SDLK_F12, 0, {0x86, 0, false}},
        {SDLK_a, KMOD_LCTRL, {0, 0x01, false}},  // Ctrl-A: 01h, the BIOS adds A's scan code
        {SDLK_z, KMOD_RCTRL, {0, 0x1A, false}},
        {SDLK_x, KMOD_LALT, {0, 'x', true}},     // Alt-X: X's scan code, no character
        {SDLK_a, 0, {}},                         // letters come as text
        {SDLK_a, KMOD_LSHIFT, {}},
        {SDLK_1, 0, {}},
        {SDLK_LSHIFT, 0, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pc_key(c.key, c.mod), c.pc) << "key " << c.key << " mod " << c.mod;
}

TEST(WindowKeys, CtrlCAndCtrlBreakInterrupt) {
    EXPECT_TRUE(interrupts(SDLK_c, KMOD_LCTRL));
    EXPECT_TRUE(interrupts(SDLK_PAUSE, KMOD_RCTRL));
    // Each refused case lacks one half: C without Ctrl, then Ctrl with another letter.
    EXPECT_FALSE(interrupts(SDLK_c, 0));
    EXPECT_FALSE(interrupts(SDLK_d, KMOD_LCTRL));
}

}  // namespace
}  // namespace platform::video
