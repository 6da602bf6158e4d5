// One real window on a display (scripts/test.sh starts Xvfb for it): the game opens at a phone
// size, rides, and its last frame is the road under the sky.
#include <gtest/gtest.h>

#include <cstdlib>

#include "window_run.h"

namespace {

using namespace window_test;

TEST(WindowOnDisplay, OpensRidesAndShowsTheRoad) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no DISPLAY (scripts/test.sh starts Xvfb for this test)";
    const fs::path home = fs::temp_directory_path() / ("velotrax-display-" + std::to_string(::getpid()));
    fs::remove_all(home);
    fs::create_directories(home);
    const fs::path shot = home / "ride.png";
    const Outcome r = runGame("-u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy", "--autoplay --seed 4 --max-seconds 9 --prefs '" +
                                  (home / "p.sqlite").string() + "' --screenshot '" + shot.string() + "'", home);
    ASSERT_EQ(r.status, 0) << r.err;
    const Picture p = Picture::load(shot);
    // A 1080 x 1920 screen fits the largest phone size.
    EXPECT_EQ(p.width, 540);
    EXPECT_EQ(p.height, 960);
    EXPECT_GT(p.share(0.3f, 0.55f, 0.7f, 0.65f, asphalt), 0.6f);
    EXPECT_GT(p.share(0.0f, 0.15f, 1.0f, 0.25f, skyBlue), 0.6f);
    fs::remove_all(home);
}

}  // namespace
