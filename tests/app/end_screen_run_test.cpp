// A headless ride in an environment ends on its end-of-run screen: the line comes in the frame
// the screen's last button has slid in, not at the fallback a screen that never finishes allows.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/game_flow.h"
#include "app/headless_game.h"
#include "app/options.h"
#include "content/process_state.h"
#include "platform/core/engine.h"
#include "ride/GamePlayController.h"
#include "ride_ui/EndScoreDisplayer.h"

namespace velotrax::app {
namespace {

namespace fs = std::filesystem;

TEST(EndScreenRun, TheLineComesWhenTheEndScreensButtonsAreIn) {
    const fs::path home = fs::temp_directory_path() / ("velotrax-end-" + std::to_string(::getpid()));
    fs::remove_all(home);
    fs::create_directories(home);
    setenv("XDG_DATA_HOME", home.c_str(), 1);
    content::resetProcessState();
    Options options;
    options.scene = "highWayGameplay";
    options.seed = 7;  // nobody steers: the first car in the lane ends the run
    options.prefsFile = (home / "p.sqlite").string();

    double crashedAt = -1, screenAt = -1, lastSeen = 0;
    ::testing::internal::CaptureStdout();
    const int status = runHeadless(options, [&](vt::Engine& engine) {
        lastSeen = engine.time().gameTime;
        if (crashedAt < 0 && GamePlayController::isGameEnded) crashedAt = lastSeen;
        if (screenAt < 0 && engine.findBehaviour<EndScoreDisplayer>()) screenAt = lastSeen;
    });
    const std::string out = ::testing::internal::GetCapturedStdout();
    content::resetProcessState();
    fs::remove_all(home);

    EXPECT_EQ(status, 0);
    ASSERT_GT(crashedAt, 0) << out;
    ASSERT_GT(screenAt, crashedAt) << "the end screen came up: " << out;
    // The screen's sequence takes about 5.5 s; the line came at its end, well before the fallback.
    EXPECT_GT(lastSeen - screenAt, 5.3) << out;
    EXPECT_LT(lastSeen - screenAt, 5.8) << out;
    EXPECT_LT(lastSeen - crashedAt, kHandOverWait + kEndScreenWait - 0.3) << out;
}

}  // namespace
}  // namespace velotrax::app
