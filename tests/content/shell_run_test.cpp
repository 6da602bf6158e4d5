// Scenario tests of the shell scene "Game" as a player meets it: the first launch on an empty
// store, the start button, the tutorial on the first three runs, pause, resume and restart with
// their adverts, and a run that ends in the end popup.
#include "shell_fixture.h"

#include "platform/audio/audio_system.h"
#include "services/MCAdNetworkManager.h"

namespace velotrax::testing {
namespace {

// Lends the manager's current banner, which may be null. Pausing, resuming and restarting swap the
// banner, so the tests ask again after each step instead of keeping the pointer.
const vt::BannerView* banner() { return MCAdNetworkManager::Instance().currentBannerView().get(); }

}  // namespace

// The medium rectangle sits over the bottom of the pause and end screens, and a tap on it goes to
// the advert: every button of those screens must lie wholly above it.
void ShellGame::expectClearOfTheAdvert(std::initializer_list<const char*> buttons) {
    // A failed assertion leaves this helper at once, so the banner is not dereferenced when it is
    // null.
    ASSERT_NE(banner(), nullptr);
    ASSERT_EQ(banner()->size(), vt::BannerSize::MediumRectangle);
    const vt::OverlayRect advert = banner()->frame();
    for (const char* name : buttons) {
        const vt::UiRect r = named(name).get<vt::Widget>()->canvasRect();
        // Both rectangles are measured upwards from the bottom, so the advert's top edge is y plus
        // height, and a button may touch it but not dip below it.
        EXPECT_GE(r.min.y, advert.y + advert.height) << name << " lies under the advert";
        EXPECT_LE(r.max.y, 1136.0f) << name;
    }
}

namespace {

TEST_F(ShellGame, AFirstLaunchShowsTheTitleWithEverythingOnAndVehicleZero) {
    loadGame();
    frames(1);  // the manager created by the script starts here
    EXPECT_EQ(engine.time().timeScale, 0.0f);
    for (const char* name : {"black", "title", "penguin", "Infopopup", "btn_start", "btn_items", "btn_settings"})
        EXPECT_TRUE(shown(name)) << name;
    for (const char* name : {"Label - Score", "money", "pause", "btn_play", "btn_replay", "Endpopup", "Items",
                             "Settings", "Tutorial", "Brake", "NitrousCount", "NitrousScaler"})
        EXPECT_FALSE(shown(name)) << name;
    EXPECT_EQ(manager().iHighScore, 0);
    EXPECT_EQ(manager().iTotalCoin, 0);
    EXPECT_EQ(manager().iSelectedCar, 0);
    // Vehicle 0 counts as owned without a purchase, even on an empty store.
    EXPECT_EQ(manager().CarArray[0], 1);
    EXPECT_EQ(spriteOf("penguin"), "car1");
    EXPECT_EQ(bike().name(), values.bikes[0].templateName);

    const vt::AudioSource& music = *named("MusicSource").get<vt::AudioSource>();
    EXPECT_TRUE(music.isPlaying());
    EXPECT_FLOAT_EQ(music.volume(), 0.5f);
    EXPECT_FLOAT_EQ(named("SoundController").get<vt::AudioSource>()->volume(), 1.0f);
    ASSERT_NE(banner(), nullptr);
    EXPECT_EQ(banner()->size(), vt::BannerSize::Standard);

    // Both switches are drawn on, in English.
    tap("btn_settings");
    for (const char* knob : {"toggle_on", "toggle_on2"}) {
        EXPECT_EQ(named(knob).localPosition(), vt::Vec3(19, -1, 0)) << knob;
        EXPECT_EQ(spriteOf(knob), "toggle_on_en") << knob;
    }
    // The switches read as on because a missing key means on, and opening the panel must not turn
    // that default into a stored value.
    EXPECT_FALSE(prefs().hasKey(PrefsKeys::MUSIC)) << "reading the switches writes nothing";
}

// The engine and its store live through all four loads, so each pass is the player's next run. The
// first three hold back traffic and coins while the tutorial is up; the fourth schedules them at
// once.
TEST_F(ShellGame, StartPlaysTheRunAndTheTutorialShowsOnTheFirstThreeRunsOnly) {
    for (int run = 1; run <= 4; ++run) {
        SCOPED_TRACE(run);
        loadGame();
        frames(1);
        tap("btn_start");
        EXPECT_EQ(engine.time().timeScale, 1.0f);
        EXPECT_FALSE(shown("btn_start"));
        EXPECT_FALSE(shown("black"));
        EXPECT_TRUE(shown("pause"));
        EXPECT_TRUE(shown("Label - Score"));
        EXPECT_EQ(textOf("Label - Score"), "SCORE: 0");
        // The counter goes 1, 2, 3 and then stays at 3, which is what keeps the tutorial away on
        // the fourth run.
        EXPECT_EQ(prefs().getInt(PrefsKeys::Tutorial), std::min(run, 3));
        if (run <= 3) {
            EXPECT_TRUE(shown("Tutorial"));
            EXPECT_FALSE(controller().isScheduled("generateTrafficBIKEs"));
            // The two waits straddle the tutorial's end: it must still be up after 2.9 seconds and
            // gone after 3.1, with spawning scheduled by then.
            seconds(2.9f);
            EXPECT_TRUE(shown("Tutorial"));
            EXPECT_FALSE(controller().isScheduled("generateCoins"));
            seconds(0.2f);
        }
        EXPECT_FALSE(shown("Tutorial"));
        EXPECT_TRUE(controller().isScheduled("generateTrafficBIKEs"));
        EXPECT_TRUE(controller().isScheduled("generateCoins"));
    }
}

TEST_F(ShellGame, PauseSwapsTheBannerAndResumeAndRestartSwapBack) {
    loadGame();
    frames(1);
    tap("btn_start");
    // On an empty store this is a tutorial run, so the wait has to outlast the tutorial before the
    // controls can be expected.
    seconds(3.5f);
    EXPECT_TRUE(shown("Brake") && shown("NitrousCount") && shown("NitrousScaler"));
    NitrousIndicator::NitrousCount = 42;  // as if gathered during the run
    tap("pause");
    EXPECT_EQ(engine.time().timeScale, 0.0f);
    EXPECT_TRUE(shown("black") && shown("btn_play") && shown("btn_replay"));
    EXPECT_FALSE(shown("pause"));
    EXPECT_EQ(shown("NitrousCount"), shown("Brake")) << "the gauge shows with the controls";
    ASSERT_NE(banner(), nullptr);
    EXPECT_EQ(banner()->size(), vt::BannerSize::MediumRectangle);
    expectClearOfTheAdvert({"btn_play", "btn_replay"});
    // Game time is compared exactly, since at time scale 0 the sixty frames stepped below must add
    // nothing to it.
    const double pausedAt = engine.time().gameTime;
    seconds(1);
    EXPECT_EQ(engine.time().gameTime, pausedAt) << "nothing moves while paused";

    tap("btn_play");
    EXPECT_EQ(engine.time().timeScale, 1.0f);
    EXPECT_FALSE(shown("black") || shown("btn_play") || shown("btn_replay"));
    EXPECT_TRUE(shown("pause"));
    EXPECT_EQ(banner()->size(), vt::BannerSize::Standard);
    frames(1);
    EXPECT_TRUE(shown("NitrousCount"));
    EXPECT_EQ(NitrousIndicator::NitrousCount, 42.0f) << "a pause keeps the run's reserve";

    // Restart: the first full-screen request of the process is skipped, the second one shows.
    for (bool advertShows : {false, true}) {
        SCOPED_TRACE(advertShows);
        // The first pass is already riding after the resume above; the second begins on the title
        // left by the restart and has to start a run first.
        if (shown("btn_start")) tap("btn_start");
        seconds(0.5f);
        tap("pause");
        tap("btn_replay");
        // Log lines pile up over the whole test, so the second restart brings the count to 2. The
        // full-screen request is logged even when its advert is skipped.
        EXPECT_EQ(logged("Restart Click"), advertShows ? 2 : 1);
        EXPECT_EQ(logged("ShowFullAd"), advertShows ? 2 : 1);
        frames(2);  // the reload, then the new title's start
        EXPECT_TRUE(shown("btn_start"));
        EXPECT_EQ(banner()->size(), vt::BannerSize::Standard);
        const vt::ServiceOverlay* top = services().topOverlay();
        // No overlay at all counts as no advert, so the first pass expects false and the second
        // true.
        EXPECT_EQ(top != nullptr && top->isFullScreenAdvert(), advertShows);
        if (top) services().closeOverlay();
        frames(2);
    }
}

TEST_F(ShellGame, TrafficEndsTheRunInTheEndPopupAndItsRestartReturnsToTheTitle) {
    prefs().setInt(PrefsKeys::HIGHSCORE, 300);
    // With three tutorials already counted, the run starts without one and the waits below are
    // pure riding time.
    prefs().setInt(PrefsKeys::Tutorial, 3);
    loadGame();
    frames(1);
    tap("btn_start");
    frames(1);
    placeAhead("coins_line", {0, 3, 12});
    seconds(2.5f);
    const int coins = GamePlayController::collectedCoinsCounts;
    // How many coins the bike picks up is left open; the checks below work from this count, and
    // none at all would make them meaningless.
    ASSERT_GT(coins, 0);
    // Each coin is worth ten points, so 7 coins read "SCORE: 70".
    EXPECT_EQ(textOf("Label - Score"), "SCORE: " + std::to_string(10 * coins));

    // A side offset of 0 puts the vehicle straight in the bike's path, so this is a crash and not
    // a close pass.
    placeAhead(values.traffic[1].templateName, {0, 0, 15});
    seconds(1.5f);
    ASSERT_TRUE(GamePlayController::isGameEnded);
    // The popup comes with a delay: the run has ended within 1.5 seconds, but the popup is only
    // required after 2.2 seconds more.
    EXPECT_FALSE(shown("Endpopup"));
    seconds(2.2f);
    ASSERT_TRUE(shown("Endpopup"));
    EXPECT_TRUE(shown("black"));
    EXPECT_FALSE(shown("Label - Score"));
    EXPECT_EQ(textOf("Label - End Score"), std::to_string(10 * coins));
    // Equalling the old best counts as a record: 30 coins give 300 and show the highscore label,
    // while 29 give 290 and show the best score instead.
    const bool record = 10 * coins >= 300;
    EXPECT_EQ(shown("Label - Highscore"), record);
    EXPECT_EQ(shown("fx_effect"), record);
    EXPECT_EQ(shown("Label - Best Score"), !record);
    if (!record) {
        EXPECT_EQ(textOf("Label - Best Score"), "BEST SCORE: 300");
    }
    // The wallet grows by the coins themselves, not by the score, and it started empty here.
    EXPECT_EQ(prefs().getInt(PrefsKeys::TOTAL_COIN), coins);
    EXPECT_EQ(banner()->size(), vt::BannerSize::MediumRectangle);
    expectClearOfTheAdvert({"btn_restart", "03_play", "btn_end_leaderboard"});

    // Share: the rectangle goes and the sheet carries the score in the English message.
    std::string shared;
    // The hook has to be in place before the tap, as it is how the test gets hold of the shared
    // text.
    services().shareSheet().setClipboardHook([&](const std::string& text) { shared = text; });
    tap("03_play");
    frames(1);
    EXPECT_EQ(shared, "I got " + std::to_string(10 * coins) + " points in Velotrax! " +
                          services().settings().storePageAddress);
    // The manager still hands out the old view after the share, so the test looks at its destroyed
    // state rather than for null.
    EXPECT_TRUE(banner()->isDestroyed()) << "the rectangle advert is gone";
    EXPECT_TRUE(shown("Endpopup"));

    tap("btn_restart");
    frames(2);
    EXPECT_TRUE(shown("btn_start"));
    EXPECT_FALSE(shown("Endpopup"));
    EXPECT_EQ(engine.time().timeScale, 0.0f);
    // The reloaded title's manager has to find the coins of the finished run in the store.
    EXPECT_EQ(manager().iTotalCoin, coins);
}

TEST_F(ShellGame, TheTitlesLeaderboardAndMoreGamesButtonsOpenTheirPages) {
    loadGame();
    seconds(1);  // signed in by now
    tap("btn_leaderboard");
    frames(1);
    ASSERT_NE(services().topOverlay(), nullptr);
    EXPECT_EQ(services().topOverlay()->kind, vt::OverlayKind::Leaderboard);
    services().closeOverlay();
    frames(1);
    tap("btn_more");
    // Without a browser the log line is the only trace of the opened page, so its text must match
    // exactly, address included.
    EXPECT_EQ(logged("Open URL (no browser here): " + services().settings().moreGamesDefaultAddress), 1);
}

}  // namespace
}  // namespace velotrax::testing
