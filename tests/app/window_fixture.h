#pragma once
// What the window tests that run the game in their own process share: a scratch home named after
// the test (the game's data and state homes while it runs), SDL's offscreen drivers, the game run
// with what it prints kept out of the test's output, SDL key events pushed as a keyboard sends
// them, and a script of player steps taken one a frame.
#include <gtest/gtest.h>
#include <unistd.h>

#include <SDL2/SDL.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/options.h"
#include "app/window_game.h"
#include "content/process_state.h"
#include "platform/core/device.h"
#include "platform/core/engine.h"
#include "platform/input/input.h"

namespace velotrax::app::window_fixture {

namespace fs = std::filesystem;

// A fresh folder per test, removed after it; the game's process-wide state is reset on both sides.
class WindowTest : public ::testing::Test {
protected:
    // `prefix` starts the folder's name; the process id and the test's name follow, so binaries
    // running side by side never share one.
    explicit WindowTest(std::string prefix) : prefix_(std::move(prefix)) {}

    void SetUp() override {
        home = fs::temp_directory_path() / (prefix_ + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(home);
        fs::create_directories(home);
        setenv("XDG_DATA_HOME", home.c_str(), 1);
        setenv("XDG_STATE_HOME", (home / "state").c_str(), 1);  // the log, never the real home's
        content::resetProcessState();
        vt::clearQuitRequest();
        options.prefsFile = (home / "p.sqlite").string();
    }
    void TearDown() override {
        vt::clearQuitRequest();
        content::resetProcessState();
        fs::remove_all(home);
    }

    fs::path home;
    Options options;

private:
    std::string prefix_;
};

// SDL's offscreen video driver (with `keepGiven`, the one the environment names, if any: x11
// under Xvfb) and a sound device that plays nothing.
inline void useOffscreenDrivers(bool keepGiven = false) {
    setenv("SDL_VIDEODRIVER", "offscreen", keepGiven ? 0 : 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}

// Runs the window game; what it prints (its result line) goes to `printed` when given, not to the
// test's output. Returns the status it exits with.
inline int runWindowQuietly(const Options& options, WindowRun run, std::string* printed = nullptr) {
    ::testing::internal::CaptureStdout();
    const int status = runWindow(options, std::move(run));
    std::string out = ::testing::internal::GetCapturedStdout();
    if (printed) *printed = std::move(out);
    return status;
}

// A key going down or up as SDL's keyboard reports it; `window` 0 is no window in particular.
inline void pushKey(SDL_Scancode code, bool down, Uint32 window = 0) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = code;
    e.key.windowID = window;
    SDL_PushEvent(&e);
}

// Steps the player takes, one a frame; a step that returns false is tried again the next frame.
// With `begin`, the first step waits until it has held and `lead` frames have passed since; once
// the last step is done the game is asked to quit.
struct FrameScript {
    using Step = std::function<bool(vt::Engine&)>;
    std::vector<Step> steps;
    std::size_t next = 0;
    std::function<bool(vt::Engine&)> begin;
    int lead = 0;

    bool done() const { return next == steps.size(); }
    void operator()(vt::Engine& engine) {
        if (next == 0 && begin && !begin(engine)) return;
        if (++led_ < lead) return;
        if (next < steps.size() && steps[next](engine)) ++next;
        if (done()) vt::requestQuit();
    }

private:
    int led_ = 0;
};

inline void append(FrameScript& script, std::vector<FrameScript::Step> more) {
    for (auto& step : more) script.steps.push_back(std::move(step));
}

// Runs the window game with `script` taking its steps before each engine step.
inline int runScript(const Options& options, FrameScript& script, WindowRun run = {}) {
    run.beforeStep = std::ref(script);
    return runWindowQuietly(options, std::move(run));
}

// Presses and releases the pointer at a point over two frames, then lets two frames pass.
inline std::vector<FrameScript::Step> tapAt(std::function<vt::Vec2(vt::Engine&)> where) {
    auto at = std::make_shared<vt::Vec2>();
    return {[where = std::move(where), at](vt::Engine& e) {
                *at = where(e);
                e.module<vt::Input>().pressPointer(*at);
                return true;
            },
            [at](vt::Engine& e) {
                e.module<vt::Input>().releasePointer(*at);
                return true;
            },
            [](vt::Engine&) { return true; }, [](vt::Engine&) { return true; }};
}

// A key down and up over two frames, through SDL's events, then two frames more.
inline std::vector<FrameScript::Step> pressKey(SDL_Scancode code) {
    return {[code](vt::Engine&) {
                pushKey(code, true);
                return true;
            },
            [code](vt::Engine&) {
                pushKey(code, false);
                return true;
            },
            [](vt::Engine&) { return true; }, [](vt::Engine&) { return true; }};
}

}  // namespace velotrax::app::window_fixture
