// Keys pressed in the window as the PC's keyboard gives them. Keys that
// type text arrive as the window's text (so the desktop's keyboard layout
// holds); the others (Enter, Escape, Backspace, Tab, the cursor and editing
// keys, F1-F12, Ctrl or Alt with a letter) come from the key itself.
#pragma once

#include <SDL2/SDL_keyboard.h>

#include <cstdint>

namespace platform::video {

// A key as the keyboard queue takes it: scan code high, character low. A
// scan code of 0 stands for the key of the character (the BIOS looks it up,
// Ctrl letters included); with `alt` the key is Alt and that character's key.
struct PcKey {
    uint8_t scan = 0;
    uint8_t character = 0;
    bool alt = false;
    bool operator==(const PcKey&) const = default;
};

// The PC key of a key pressed in the window, for keys that give no text;
// all zero for keys that come as text or that the PC lacks.
PcKey pc_key(SDL_Keycode key, uint16_t modifiers);

// True for Ctrl-C and Ctrl-Break, which interrupt the run as they do in
// the terminal rather than reach the program as keys.
bool interrupts(SDL_Keycode key, uint16_t modifiers);

}  // namespace platform::video
