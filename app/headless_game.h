#pragma once
// The headless game: one run without a window or sound device, as fast as the machine allows,
// with a fixed frame time of 1/60 s, ending in one JSON line on standard output.
#include "app/options.h"

namespace velotrax::app {

// Returns the process exit status (0, or 2 for a bad scene name).
int runHeadless(const Options& options);
// Prints the store's keys, types and values as JSON; returns the exit status.
int printPreferences(const Options& options);

}  // namespace velotrax::app
