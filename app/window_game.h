#pragma once
// The window game: the same game as the headless run, in real time in a desktop window with
// sound, keys, mouse, touch and pads. With --autoplay the autopilot steers (and works the menus);
// with --autoplay or --screenshot the run ends 2.1 s of game time after the crash in the shell's
// flow, once the end-of-run screen's buttons are in in an environment (or at the --max-seconds cap),
// the picture of that last frame is written as a PNG when asked, and one JSON line sums the run
// up on standard output. Otherwise the player plays until closing the window.
#include <functional>

#include "app/autopilot.h"
#include "app/options.h"
#include "platform/host/desktop_host.h"

namespace velotrax::app {

// What a measurement or a test adds to a window run.
struct WindowRun {
    // Sees every frame shown (measurements).
    std::function<void(const vt::FrameReport&)> frameObserver;
    // Runs before each engine step, after the autopilot (a test's own input).
    std::function<void(vt::Engine&)> beforeStep;
    // Sees each frame drawn, before it is shown (a test's picture of it).
    std::function<void(vt::Engine&)> afterStep;
    // Sees the host once it is open, before the first frame (a measurement reads its drawer).
    std::function<void(vt::DesktopHost&)> hostOpened;
    // The ride kit's flow does not end on the end-of-run screen: the autopilot goes back to the
    // main menu from there for another round, until --max-seconds.
    bool againAfterEnd = false;
    // How the autopilot works the ride kit's menus (the tour never rides).
    MenuRoute menuRoute = MenuRoute::Ride;
};

// Returns the exit status: 0; 2 with no display (and no explicit SDL video driver) or an unknown
// scene; 1 when the window or the screenshot could not be made.
int runWindow(const Options& options, WindowRun extras = {});

}  // namespace velotrax::app
