#pragma once
// What both hosts need to know about the way a run goes: which flow the first scene opens, when
// a run that ends itself is over, and the ride kit's figures for the result line.
#include <string>
#include <string_view>

#include "platform/core/engine.h"

namespace velotrax::app {

enum class Flow {
    Shell,    // the logo and the shell's "Game": the title's start button, the end popup
    RideKit,  // the splash and the ride kit's menus, then one of the environments
    Ride,     // an environment straight away
};
Flow flowOf(std::string_view firstScene);

// Game seconds after the crash: the hand-over to the end of the run comes 2 s after it, and the
// margin lets its step finish.
inline constexpr double kHandOverWait = 2.0 + 0.1;
// Past the hand-over, the end-of-run screen's counts and slide-ins take about 5.5 s; a screen that
// never finishes them still lets the run end this long after the hand-over.
inline constexpr double kEndScreenWait = 6.0;

// Watches a run for its crash and for the end-of-run screen.
class RunEnd {
public:
    // Call after each engine step.
    void observe(vt::Engine& engine);
    bool crashed() const { return crashed_; }
    double crashTime() const { return crashTime_; }
    // The end-of-run screen's buttons are in, or it has had its time: the ride kit's run is over.
    bool endScreenDone(vt::Engine& engine) const;

private:
    bool crashed_ = false;
    double crashTime_ = 0;
};

// The ride kit's figures as more keys of the result line, each after a comma:
// "total_coins" (the wallet's stored total), "best_distance" and "bike" (the bike it rides).
std::string rideKitFields(vt::Engine& engine);

}  // namespace velotrax::app
