#pragma once
// The window game: the same game as the headless run, in real time in a desktop window with
// sound, keys, mouse, touch and pads. With --autoplay the autopilot steers; with --autoplay or
// --screenshot the run ends 2.1 s of game time after the crash (or at the --max-seconds cap),
// the picture of that last frame is written as a PNG when asked, and one JSON line sums the run
// up on standard output. Otherwise the player plays until closing the window.
#include <functional>

#include "app/options.h"
#include "platform/host/desktop_host.h"

namespace velotrax::app {

// Returns the exit status: 0; 2 with no display (and no explicit SDL video driver) or an unknown
// scene; 1 when the window or the screenshot could not be made. The observer, when given, sees
// every frame shown (measurements).
int runWindow(const Options& options, std::function<void(const vt::FrameReport&)> frameObserver = {});

}  // namespace velotrax::app
