#pragma once
// The headless game: one run without a window or sound device, as fast as the machine allows,
// with a fixed frame time of 1/60 s, ending in one JSON line on standard output. It ends at the
// shell's end popup, on an environment's end-of-run screen once its buttons are in, on a quit
// request, or at the --max-seconds cap.
#include <functional>

#include "app/options.h"
#include "platform/core/engine.h"

namespace velotrax::app {

// Returns the process exit status (0, or 2 for a bad scene name). The hook, when given, runs
// before each engine step, after the autopilot (a test's own input).
int runHeadless(const Options& options, const std::function<void(vt::Engine&)>& beforeStep = {});
// Prints the store's keys, types and values as JSON; returns the exit status.
int printPreferences(const Options& options);

}  // namespace velotrax::app
