/*
 * Translates SDL scancodes and controller buttons into the game's Key by stateless lookup.
 * Letters, 1 to 9 and F1 to F12 go by offset from the first of their run, and everything else
 * through a switch that ends in Key::None. The offsets hold only while Key lists those runs
 * consecutively in SDL's order, so reordering that enum breaks them.
 */
#include "platform/host/key_map.h"

namespace vt {

Key keyForScancode(SDL_Scancode code) {
    if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z)
        return Key(int(Key::A) + (code - SDL_SCANCODE_A));
    // SDL orders the digit row 1..9 then 0.
    if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9)
        return Key(int(Key::Digit1) + (code - SDL_SCANCODE_1));
    // F5 is 4 past F1 and so gives Key::F1 + 4; F13 and up fall through to Key::None.
    if (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F12)
        return Key(int(Key::F1) + (code - SDL_SCANCODE_F1));
    switch (code) {
        // Its offset from SDL_SCANCODE_1 would be 9, one step past Digit9, so it needs a case of
        // its own.
        case SDL_SCANCODE_0: return Key::Digit0;
        case SDL_SCANCODE_LEFT: return Key::Left;
        case SDL_SCANCODE_RIGHT: return Key::Right;
        case SDL_SCANCODE_UP: return Key::Up;
        case SDL_SCANCODE_DOWN: return Key::Down;
        case SDL_SCANCODE_SPACE: return Key::Space;
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER: return Key::Return;
        case SDL_SCANCODE_ESCAPE:
        case SDL_SCANCODE_AC_BACK: return Key::Escape;
        case SDL_SCANCODE_BACKSPACE: return Key::Backspace;
        case SDL_SCANCODE_TAB: return Key::Tab;
        case SDL_SCANCODE_LSHIFT: return Key::LeftShift;
        case SDL_SCANCODE_RSHIFT: return Key::RightShift;
        case SDL_SCANCODE_LCTRL: return Key::LeftControl;
        case SDL_SCANCODE_RCTRL: return Key::RightControl;
        case SDL_SCANCODE_PAUSE: return Key::Pause;
        default: return Key::None;
    }
}

Key keyForPadButton(SDL_GameControllerButton button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A: return Key::Space;
        case SDL_CONTROLLER_BUTTON_B: return Key::Down;
        case SDL_CONTROLLER_BUTTON_Y: return Key::C;
        case SDL_CONTROLLER_BUTTON_START: return Key::Pause;
        case SDL_CONTROLLER_BUTTON_BACK: return Key::Escape;
        default: return Key::None;
    }
}

}  // namespace vt
