// The window's keys.
#include "platform/video/window_keys.h"

namespace platform::video {

// Only the left Alt counts as Alt, as in the test by which Window::run drops typed text; if the
// two differed, a letter could arrive twice or not at all.
PcKey pc_key(SDL_Keycode key, uint16_t mod) {
    const bool shift = mod & KMOD_SHIFT, ctrl = mod & KMOD_CTRL, alt = mod & KMOD_LALT;
    if (key >= SDLK_a && key <= SDLK_z) {
        const uint8_t letter = uint8_t('a' + (key - SDLK_a));
        // Ctrl is tested before Alt, so Ctrl+Alt+A gives character 01h with alt false.
        if (ctrl) return {0, uint8_t(letter - 'a' + 1), false};  // control characters 01h-1Ah
        if (alt) return {0, letter, true};
        // An empty result makes Window::run queue nothing; the letter follows as text input, and
        // returning it here too would type it twice.
        return {};
    }
    // Here Alt wins over Ctrl and Ctrl over Shift: Ctrl+Shift+F3 gives 5Eh + 2 = 60h.
    if (key >= SDLK_F1 && key <= SDLK_F10) {
        const uint8_t n = uint8_t(key - SDLK_F1);
        // F1-F10 3Bh-44h; with Shift 54h-5Dh, Ctrl 5Eh-67h, Alt 68h-71h.
        return {uint8_t((alt ? 0x68 : ctrl ? 0x5E : shift ? 0x54 : 0x3B) + n), 0, false};
    }
    switch (key) {
        case SDLK_F11: return {0x85, 0, false};
        case SDLK_F12: return {0x86, 0, false};
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return {0x1C, uint8_t(ctrl ? 0x0A : 0x0D), false};
        case SDLK_ESCAPE: return {0x01, 0x1B, false};
        case SDLK_BACKSPACE: return {0x0E, uint8_t(ctrl ? 0x7F : 0x08), false};
        // Shift-Tab differs from Tab only by its zero character.
        case SDLK_TAB: return shift ? PcKey{0x0F, 0, false} : PcKey{0x0F, 0x09, false};
        case SDLK_UP: return {0x48, 0, false};
        case SDLK_DOWN: return {0x50, 0, false};
        case SDLK_LEFT: return {uint8_t(ctrl ? 0x73 : 0x4B), 0, false};
        case SDLK_RIGHT: return {uint8_t(ctrl ? 0x74 : 0x4D), 0, false};
        case SDLK_HOME: return {uint8_t(ctrl ? 0x77 : 0x47), 0, false};
        case SDLK_END: return {uint8_t(ctrl ? 0x75 : 0x4F), 0, false};
        case SDLK_PAGEUP: return {uint8_t(ctrl ? 0x84 : 0x49), 0, false};
        case SDLK_PAGEDOWN: return {uint8_t(ctrl ? 0x76 : 0x51), 0, false};
        case SDLK_INSERT: return {0x52, 0, false};
        case SDLK_DELETE: return {0x53, 0, false};
        default: return {};
    }
}

// Window::run asks this before pc_key, which would otherwise turn Ctrl-C into character 03h.
bool interrupts(SDL_Keycode key, uint16_t mod) {
    return (mod & KMOD_CTRL) && (key == SDLK_c || key == SDLK_PAUSE || key == SDLK_CANCEL);
}

}  // namespace platform::video
