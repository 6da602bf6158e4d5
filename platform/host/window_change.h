#pragma once
// What happened to the game's window or page, for the game to act on (pause a ride, silence the
// sound). Free of any host's library, so every host can tell it.
namespace vt {

enum class WindowChange {
    FocusLost,    // another window took the keyboard
    FocusGained,
    Hidden,       // minimised or hidden (a page: its tab left)
    Shown,        // restored or shown again
};

}  // namespace vt
