#pragma once
// SDL's physical key positions and gamepad buttons as the input model's keys. Positions, not
// layouts: the game's keys (arrows, A/D, S/W, C) sit where a player's fingers expect them.
#include <SDL2/SDL_gamecontroller.h>
#include <SDL2/SDL_scancode.h>

#include "platform/input/input.h"

namespace vt {

// Key::None for positions the game has no key for.
Key keyForScancode(SDL_Scancode code);
// The HUD's controls on a pad: A nitrous (Space), B brake (Down), Y camera view (C), Start pause
// (Pause, as the keyboard's Pause key: not Escape, which quits the ride kit's main menu), Back
// the back key (Escape). Key::None for the other buttons. On menus the event pump gives the
// D-pad, A, B and Back to the focus ring first.
Key keyForPadButton(SDL_GameControllerButton button);

}  // namespace vt
