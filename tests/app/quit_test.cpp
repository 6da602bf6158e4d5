// Quitting from the ride kit's menus ends the game cleanly in both hosts: the back key on the
// splash or the main menu, or the main menu's "Quit", and the run still sums itself up in its
// line. The back key is only input, so a test presses it as a player's phone would.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "app/autopilot.h"
#include "app/headless_game.h"
#include "app/options.h"
#include "app/window_game.h"
#include "content/process_state.h"
#include "platform/core/device.h"
#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "window_fixture.h"

namespace velotrax::app {
namespace {


using namespace window_fixture;

class Quit : public WindowTest {
protected:
    Quit() : WindowTest("velotrax-quit-") {}
    void SetUp() override {
        WindowTest::SetUp();
        options.seed = 3;
        options.maxSeconds = 60;
    }
};

// What the player does on the n-th frame of a scene (counted from 1).
struct Gesture {
    const char* scene;
    int frame;
    const char* button;  // tapped (pressed, released two frames later); null: the back key
};

std::function<void(vt::Engine&)> perform(Gesture g, int& framesOnScene) {
    return [g, &framesOnScene, at = vt::Vec2(0)](vt::Engine& engine) mutable {
        if (engine.sceneName() != g.scene) return;
        ++framesOnScene;
        vt::Input& input = engine.module<vt::Input>();
        if (!g.button) {
            if (framesOnScene == g.frame) input.pressKey(vt::Key::Escape);
            if (framesOnScene == g.frame + 1) input.releaseKey(vt::Key::Escape);
            return;
        }
        if (framesOnScene == g.frame) {
            const auto point = buttonScreenPoint(engine, g.button);
            ASSERT_TRUE(point) << g.button << " is not on screen";
            at = *point;
            input.pressPointer(at);
        }
        if (framesOnScene == g.frame + 2) input.releasePointer(at);
    };
}

// Before the autopilot's own first tap (a moment after the panel appears).
const Gesture kGestures[] = {
    {"Splash", 10, nullptr},
    {"MainMenu", 12, nullptr},
    {"MainMenu", 8, "Quit"},
};

TEST_F(Quit, TheHeadlessGameEndsAfterTheQuitFrameWithItsLine) {
    for (const Gesture& g : kGestures) {
        SCOPED_TRACE(std::string(g.scene) + (g.button ? std::string(" ") + g.button : " back key"));
        content::resetProcessState();
        vt::clearQuitRequest();
        options.scene = g.scene;
        int framesOnScene = 0;
        ::testing::internal::CaptureStdout();
        const int status = runHeadless(options, perform(g, framesOnScene));
        const std::string out = ::testing::internal::GetCapturedStdout();
        EXPECT_EQ(status, 0);
        EXPECT_NE(out.find("\"scene\":\"" + std::string(g.scene) + "\""), std::string::npos) << out;
        EXPECT_NE(out.find("\"crashed\":false"), std::string::npos) << out;
        EXPECT_NE(out.find("\"total_coins\":"), std::string::npos) << out;
        // It stopped on the quit, not at the cap: a few frames after the gesture.
        EXPECT_LT(framesOnScene, g.frame + 6) << out;
    }
}

TEST_F(Quit, TheWindowGameEndsOnTheMainMenusQuitToo) {
    useOffscreenDrivers();
    for (const Gesture& g : {kGestures[1], kGestures[2]}) {
        SCOPED_TRACE(g.button ? g.button : "back key");
        content::resetProcessState();
        vt::clearQuitRequest();
        options.scene = g.scene;
        int framesOnScene = 0;
        WindowRun run;
        run.beforeStep = perform(g, framesOnScene);
        std::string out;
        const int status = runWindowQuietly(options, std::move(run), &out);
        EXPECT_EQ(status, 0);
        EXPECT_NE(out.find("\"scene\":\"MainMenu\""), std::string::npos) << out;
        EXPECT_LT(framesOnScene, g.frame + 6) << out;
    }
}

}  // namespace
}  // namespace velotrax::app
