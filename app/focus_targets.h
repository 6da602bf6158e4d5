#pragma once
// What the keyboard and pads can press on the game's screens, for the window host's focus ring
// (platform/host/focus_ring.h). A screen is a menu unless a ride runs: game time moving, the run
// not crashed and the ride's held controls (brake, nitrous) on screen; then the arrows steer.
// On a menu the targets are, in this order:
//  - with a service overlay up (an advert, a dialog, the leaderboard, a share's card): only its
//    close control (the back target and the default) and a full-screen advert's install button,
//    since a press anywhere belongs to the overlay;
//  - the interface's buttons that a tap at their centre would reach (shown, enabled, the topmost
//    target there, so nothing under a panel's dim layer), topmost first, leaving out the ride's
//    own controls;
//  - the menus' 3D buttons: colliders on active objects seen by an orthographic camera, whose
//    pick ray at the centre of their box on screen hits them first; their rectangle is that box
//    on screen. The title plate of bike selection ("wwq") presses to nothing and is left out.
// Back targets are the panels' own back and close buttons (the showcase's way back to the game,
// the end-of-run screen's main menu) and the buy popup's "NO"; the screens
// whose back key the game itself reads (the splash, the main menu, bike selection) have none,
// so Escape reaches the game there. The end popup's restart and the end-of-run screen's play
// again are the default focus, as Return restarts from them.
#include "platform/core/engine.h"
#include "platform/host/focus_ring.h"

namespace velotrax::app {

void listFocusTargets(vt::Engine& engine, vt::FocusScreen& screen);

}  // namespace velotrax::app
