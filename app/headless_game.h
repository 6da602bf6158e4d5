#pragma once
// The headless game: one run without a window or sound device, as fast as the machine allows,
// with a fixed frame time of 1/60 s, ending in one JSON line on standard output. It ends at the
// shell's end popup, on an environment's end-of-run screen once its buttons are in, on a quit
// request, or at the --max-seconds cap.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/game_flow.h"
#include "app/options.h"
#include "platform/core/engine.h"

namespace vt {
class Label;
}

namespace velotrax::app {

class Autopilot;

// One such run, a frame at a time, for hosts that own the frame loop (the web page steps it from
// the browser's animation frames and draws each frame).
class HeadlessRun {
public:
    // Picks the language and the seed and sets up the game; nothing is loaded yet.
    explicit HeadlessRun(const Options& options);
    ~HeadlessRun();
    HeadlessRun(const HeadlessRun&) = delete;
    HeadlessRun& operator=(const HeadlessRun&) = delete;

    vt::Engine& engine() { return *engine_; }
    // Loads the first scene; false (and a line on standard error) for an unknown one.
    bool load();
    // The autopilot, the hook, one 1/60 s frame; true once the run is over.
    bool step(const std::function<void(vt::Engine&)>& beforeStep = {});
    // The run's JSON line, without its newline.
    std::string resultLine();

private:
    const Options& options_;
    uint64_t seed_ = 0;
    std::unique_ptr<vt::Engine> engine_;
    std::string scene_;
    Flow flow_ = Flow::Shell;
    std::unique_ptr<Autopilot> pilot_;
    double cap_ = 0;
    long long frames_ = 0;
    RunEnd end_;
    const vt::Label* endScore_ = nullptr;
};

// Returns the process exit status (0, or 2 for a bad scene name). The hook, when given, runs
// before each engine step, after the autopilot (a test's own input).
int runHeadless(const Options& options, const std::function<void(vt::Engine&)>& beforeStep = {});
// Prints the store's keys, types and values as JSON; returns the exit status.
int printPreferences(const Options& options);

}  // namespace velotrax::app
