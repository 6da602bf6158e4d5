// The window game through SDL's offscreen driver (no display needed): exit codes, the screenshot
// of a run's last frame checked as a player would look at it (on desktop OpenGL and on OpenGL
// ES 3.0; the end-of-run screen of a bare ride and of the ride kit's flow from its splash), and
// the fall back to the other OpenGL flavour.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

#include "window_run.h"

namespace {

using namespace window_test;

constexpr const char* kOffscreen = "-u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy";

class WindowGame : public ::testing::Test {
protected:
    void SetUp() override {
        home = fs::temp_directory_path() /
               ("velotrax-window-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(home);
        fs::create_directories(home);
    }
    void TearDown() override { fs::remove_all(home); }
    std::string prefs() const { return "--prefs '" + (home / "p.sqlite").string() + "'"; }
    fs::path home;
};

TEST_F(WindowGame, NoDisplaySaysSoInOneLineAndExitsTwo) {
    const Outcome r = runGame("-u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER", "--autoplay " + prefs(), home);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("--headless"), std::string::npos) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_FALSE(fs::exists(home / "p.sqlite")) << "nothing is opened before the display check";
}

// A display named but not running is an error at once, never a game running in no window.
TEST_F(WindowGame, ADisplayThatIsNotRunningIsAnErrorWithinASecond) {
    const auto start = std::chrono::steady_clock::now();
    const Outcome r = runGame("-u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY=:97", "--autoplay --max-seconds 5 " + prefs(), home);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3)) << "not a run in no window";
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("cannot open the display ':97'"), std::string::npos) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
}

TEST_F(WindowGame, AScreenshotThatCannotBeWrittenFailsTheRunWithALogLine) {
    const Outcome r = runGame(kOffscreen, "--autoplay --seed 2 --max-seconds 1 --screenshot '" +
                                              (home / "missing" / "shot.png").string() + "' " + prefs(), home);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("screenshot"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(home / "missing"));
}

// The ride's last frame as a player would judge it.
void expectTheRide(const Picture& p) {
    ASSERT_GT(p.width, 0) << "no readable PNG";
    EXPECT_LT(p.width, p.height) << "portrait";
    // The road fills the lower middle (the bike sits on it), sky above the horizon.
    EXPECT_GT(p.share(0.3f, 0.55f, 0.7f, 0.65f, asphalt), 0.6f);
    EXPECT_GT(p.share(0.0f, 0.15f, 1.0f, 0.25f, skyBlue), 0.6f);
    // The score label's letters, top left: bright strokes with background between them.
    const float letters = p.share(0.02f, 0.02f, 0.45f, 0.08f, bright);
    EXPECT_GT(letters, 0.04f);
    EXPECT_LT(letters, 0.7f);
}

TEST_F(WindowGame, TheRideAsThePlayerSeesIt) {
    const fs::path shot = home / "ride.png";
    const Outcome r = runGame(kOffscreen, "--autoplay --seed 4 --max-seconds 9 --screenshot '" + shot.string() + "' " + prefs(), home);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("\"crashed\":false"), std::string::npos) << r.out;
    expectTheRide(Picture::load(shot));
}

// The night city: a dark sky, warm lit windows on the towers beside the road, the road still
// readable under the lamps.
TEST_F(WindowGame, TheNightCityAsThePlayerSeesIt) {
    const fs::path shot = home / "night.png";
    const Outcome r = runGame(kOffscreen, "--scene NightGameplay --autoplay --seed 4 --max-seconds 6 --screenshot '" + shot.string() + "' " + prefs(), home);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("\"scene\":\"NightGameplay\""), std::string::npos) << r.out;
    const Picture p = Picture::load(shot);
    ASSERT_GT(p.width, 0) << "no readable PNG";
    const auto dark = [](Rgb c) { return std::max({c.r, c.g, c.b}) < 0.3f; };
    const auto warmLight = [](Rgb c) { return c.r > 0.8f && c.g > 0.6f && c.b < 0.6f; };
    EXPECT_GT(p.share(0.4f, 0.12f, 0.6f, 0.2f, dark), 0.8f) << "the night sky";
    EXPECT_GT(p.share(0.0f, 0.05f, 0.25f, 0.4f, warmLight) + p.share(0.75f, 0.05f, 1.0f, 0.4f, warmLight), 0.05f)
        << "lit windows";
    EXPECT_GT(p.share(0.3f, 0.55f, 0.7f, 0.65f, asphalt), 0.5f) << "the road";
}

// Phones draw through OpenGL ES 3.0. Mesa is held to exactly 3.0 (no later additions to lean on)
// and reports every GL call the drawer gets wrong on standard error.
TEST_F(WindowGame, TheRideUnderOpenGlEs30) {
    const fs::path shot = home / "ride.png";
    const Outcome r = runGame(std::string(kOffscreen) + " MESA_GLES_VERSION_OVERRIDE=3.0 MESA_DEBUG=1",
                              "--gl es --autoplay --seed 4 --max-seconds 9 --screenshot '" + shot.string() + "' " + prefs(),
                              home);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("\"crashed\":false"), std::string::npos) << r.out;
    // The driver's own version string, not the one asked for.
    EXPECT_NE(r.err.find("window: OpenGL ES 3.0 (OpenGL ES 3.0 "), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("Mesa: User error"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("drawing:"), std::string::npos) << r.err;
    expectTheRide(Picture::load(shot));
}

// Mesa can be made to refuse one flavour; the window then comes up with the other.
TEST_F(WindowGame, AFlavourThatCannotBeMadeFallsBackToTheOther) {
    struct Case {
        const char* gl;
        const char* refusal;
        const char* warning;
        const char* got;
    };
    const Case cases[] = {
        {"es", "MESA_GLES_VERSION_OVERRIDE=2.0", "OpenGL ES 3.0 could not be made", "window: OpenGL 3.3 core ("},
        {"desktop", "MESA_GL_VERSION_OVERRIDE=3.0", "OpenGL 3.3 core could not be made", "window: OpenGL ES 3.0 (OpenGL ES 3."},
    };
    for (const Case& c : cases) {
        const Outcome r = runGame(std::string(kOffscreen) + " " + c.refusal,
                                  std::string("--gl ") + c.gl + " --autoplay --seed 2 --max-seconds 1 " + prefs(), home);
        EXPECT_EQ(r.status, 0) << c.gl << ": " << r.err;
        // One warning line names the refused flavour.
        const std::size_t warning = r.err.find("warning: window: ");
        EXPECT_NE(warning, std::string::npos) << c.gl << ": " << r.err;
        EXPECT_EQ(r.err.find("warning: window: ", warning + 1), std::string::npos) << c.gl << ": " << r.err;
        EXPECT_NE(r.err.find(c.warning), std::string::npos) << c.gl << ": " << r.err;
        EXPECT_NE(r.err.find(c.got), std::string::npos) << c.gl << ": " << r.err;
    }
}

// The ride kit's end-of-run screen as a player sees it once its counts are done: the dark panel
// under its orange title, the run's coins counted up in red, and the three buttons slid back
// into place (green play again, blue main menu) where the ride showed road and sky.
void expectTheEndScreen(const Picture& p) {
    ASSERT_GT(p.width, 0) << "no readable PNG";
    const auto orange = [](Rgb c) { return c.r > 0.8f && c.g > 0.3f && c.g < 0.75f && c.b < 0.35f; };
    const auto green = [](Rgb c) { return c.g > 0.5f && c.r < 0.5f && c.b < 0.5f; };
    const auto blue = [](Rgb c) { return c.b > 0.7f && c.r < 0.45f; };
    const auto red = [](Rgb c) { return c.r > 0.8f && c.g < 0.3f && c.b < 0.3f; };
    EXPECT_GT(p.share(0.15f, 0.3f, 0.85f, 0.5f, panel), 0.4f) << "the panel";
    EXPECT_GT(p.share(0.2f, 0.12f, 0.8f, 0.17f, orange), 0.5f) << "its title";
    EXPECT_GT(p.share(0.6f, 0.22f, 0.85f, 0.29f, red), 0.05f) << "the coins";
    EXPECT_GT(p.share(0.25f, 0.6f, 0.75f, 0.66f, green), 0.4f) << "play again, in place";
    EXPECT_GT(p.share(0.25f, 0.7f, 0.75f, 0.76f, blue), 0.4f) << "main menu, in place";
}

TEST_F(WindowGame, ACrashedRideEndsOnTheEndOfRunScreen) {
    // Nobody steers the bare ride: the bike keeps its lane until traffic ends the run.
    const fs::path shot = home / "end.png";
    const Outcome r = runGame(kOffscreen, "--scene highWayGameplay --seed 4 --max-seconds 150 --screenshot '" +
                                              shot.string() + "' " + prefs(), home);
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_NE(r.out.find("\"crashed\":true"), std::string::npos) << r.out;
    expectTheEndScreen(Picture::load(shot));
}

// The autopilot taps its way from the splash through the menus to the environment the seed
// picks, as headless, and the run ends on that environment's end screen.
TEST_F(WindowGame, TheRideKitFlowFromTheSplashEndsOnTheEndScreen) {
    const fs::path shot = home / "end.png";
    const Outcome r = runGame(kOffscreen, "--autoplay --scene Splash --seed 19 --max-seconds 150 --screenshot '" +
                                              shot.string() + "' " + prefs(), home);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("\"scene\":\"UrbanGameplay\""), std::string::npos) << r.out;
    ASSERT_NE(r.out.find("\"crashed\":true"), std::string::npos) << r.out;
    EXPECT_NE(r.err.find("mouse hit on play"), std::string::npos) << "bike selection's play was tapped";
    expectTheEndScreen(Picture::load(shot));
}

}  // namespace
