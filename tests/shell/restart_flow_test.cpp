// The real shell scene left and entered again mid-run: a restart while the tutorial shows, while
// the crash's hand-over is pending, with a heavy vehicle on the road, and after a full-screen
// advert; and the run's counters that must agree with what the player saw.
#include "tests/content/shell_fixture.h"

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "platform/core/handle.h"
#include "platform/prefs/sqlite_preferences.h"
#include "ride/JustOneHeavyVechileOnScene.h"
#include "ride_ui/UIControl.h"

namespace velotrax::testing {
namespace {

// Adds the steps of a ride to the shell fixture: start, collect, crash and restart. The tests join
// them in different orders to leave the scene at awkward moments, then compare the new scene and
// the stored preferences with what the run earned.
class ShellRestart : public ShellGame {
protected:
    // The condition is tested before each frame and once more at the end. If it already holds no
    // frame is run, and becoming true on the very last frame still counts.
    template <class F>
    bool stepUntil(F&& done, int limit) {
        for (int i = 0; i < limit && !done(); ++i) frames(1);
        return done();
    }
    // Starts a run from the title; the tutorial shows unless three runs have been played.
    void startRun() {
        loadGame();
        frames(1);
        tap("btn_start");
    }
    // Collects a line of coins and returns the run's coin count.
    int collectCoins() {
        // The coins are put 12 ahead of the bike, and 2.5 s gives it time to ride through them.
        // Tests work with the returned number, so they do not depend on how many coins the line
        // holds or how many are caught.
        placeAhead("coins_line", {0, 3, 12});
        seconds(2.5f);
        return GamePlayController::collectedCoinsCounts;
    }
    // Rides into traffic and returns once the crash has happened.
    void crash() {
        placeAhead(values.traffic[1].templateName, {0, 0, 15});
        // GoogleTest's fatal checks return from the current function, so this helper has to return
        // void, and a failure here does not end the calling test by itself.
        ASSERT_TRUE(stepUntil([] { return GamePlayController::isGameEnded; }, 180));
    }
    void restartFromPause() {
        tap("pause");
        tap("btn_replay");
        frames(2);  // the reload, then the new title's start
    }
    int heavyTraffic() const {
        // Returns the first heavy entry's index, or -1 when there is none. Callers must check the
        // result before using it as an index.
        for (std::size_t i = 0; i < values.traffic.size(); ++i)
            if (values.traffic[i].heavy) return int(i);
        return -1;
    }
};

TEST_F(ShellRestart, ARestartDuringTheTutorialLeavesTheNextRunItsFullTutorialAndOneSetOfSpawns) {
    startRun();
    ASSERT_TRUE(shown("Tutorial"));
    // The first card is left one second into its three. Its remaining two seconds would run out
    // during the 2.9 s wait below, so a hide call that survived the restart would be caught.
    seconds(1);
    restartFromPause();
    ASSERT_TRUE(shown("btn_start"));

    tap("btn_start");
    ASSERT_TRUE(shown("Tutorial"));
    seconds(2.9f);
    EXPECT_TRUE(shown("Tutorial")) << "the card of the run before must not hide this one";
    EXPECT_FALSE(controller().isScheduled("generateTrafficBIKEs"));
    // 2.9 and 0.2 make 3.1 s, just past the new card's full time.
    seconds(0.2f);
    EXPECT_FALSE(shown("Tutorial"));
    ASSERT_TRUE(controller().isScheduled("generateCoins"));
    const std::size_t calls = engine.scheduledCallCount();
    controller().cancelScheduled();
    // The engine counts all scheduled calls, so the controller's share is found by cancelling them
    // and taking the difference. A second set left over from the earlier run would make it 6.
    EXPECT_EQ(calls - engine.scheduledCallCount(), 3u) << "one set of the three spawn schedules";
}

// However the scene is left after a crash, before the 2 s hand-over, the run is banked once.
TEST_F(ShellRestart, LeavingTheSceneBeforeTheHandOverBanksTheRunOnce) {
    for (const bool byRestart : {true, false}) {
        SCOPED_TRACE(byRestart ? "restart" : "another scene");
        // The second pass starts from empty preferences, so the total and high score of the first
        // cannot make it succeed.
        prefs().eraseAll();
        // Three tutorials already counted means the run starts straight from the tap.
        prefs().setInt(PrefsKeys::Tutorial, 3);
        prefs().setInt(PrefsKeys::TOTAL_COIN, 40);
        startRun();
        frames(1);
        const int coins = collectCoins();
        ASSERT_GT(coins, 0);
        crash();
        if (byRestart) {
            restartFromPause();
            EXPECT_TRUE(shown("btn_start"));
            EXPECT_EQ(manager().iTotalCoin, 40 + coins) << "the new title shows the banked total";
        } else {
            ASSERT_TRUE(engine.loadScene(content::kLogoScene));
            frames(2);
        }
        EXPECT_EQ(prefs().getInt(PrefsKeys::TOTAL_COIN), 40 + coins);
        // The high score is kept in points, ten for each coin.
        EXPECT_EQ(prefs().getInt(PrefsKeys::HIGHSCORE), 10 * coins);
        // Three seconds take the test past the 2 s hand-over, so a pending one that still fired
        // would add the coins again.
        seconds(3);
        EXPECT_EQ(prefs().getInt(PrefsKeys::TOTAL_COIN), 40 + coins) << "banked once";
    }
}

// The window closed within 2 s of the crash: the engine goes with everything in it, and the run is
// in the file the next launch reads.
TEST(ShellWindowClosed, ClosingTheGameBeforeTheHandOverBanksTheRunInTheStoredFile) {
    // The directory comes from the environment when set, otherwise from /tmp. It is emptied first,
    // so the file read at the end was written by this test.
    const char* base = std::getenv("VT_TEST_DATA");
    const std::filesystem::path dir = std::filesystem::path(base ? base : "/tmp") / "shell_window_closed";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::filesystem::path file = dir / "prefs.sqlite";
    resetRideStatics();
    vt::setLogToStderr(false);
    vt::setDeviceLanguageOverride(std::string("English"));
    int coins = 0;
    {
        // The engine lives only inside this block. Leaving the block destroys it, which stands for
        // closing the window, and that is why this test does not use the fixture.
        auto game = std::make_unique<vt::Engine>();
        content::registerContent(*game);
        // The file store is put in before the scene loads, so what the shell reads and writes goes
        // to this file from the start.
        game->module<vt::Preferences>().useStore(std::make_unique<vt::SqlitePreferences>(file));
        game->module<vt::Preferences>().store().setInt(PrefsKeys::Tutorial, 3);
        game->module<vt::Preferences>().store().setInt(PrefsKeys::TOTAL_COIN, 5);
        auto frames = [&](int n) {
            for (int i = 0; i < n; ++i) game->step(kFrame);
        };
        ASSERT_TRUE(game->loadSceneNow(content::kShellScene));
        frames(2);
        game->findActive("btn_start")->sendByName("OnClick");
        frames(1);
        GamePlayController& run = *game->findActive("GameController")->get<GamePlayController>();
        auto place = [&](const std::string& name, vt::Vec3 offset) {
            const vt::Vec3 bike = run.playerObj->position();
            game->instantiate(*game->templates().find(name)).setPosition(vt::Vec3(bike.x, 0, bike.z) + offset);
        };
        place("coins_line", {0, 3, 12});
        // 150 frames are the same 2.5 s that the fixture allows for collecting.
        frames(150);
        coins = GamePlayController::collectedCoinsCounts;
        ASSERT_GT(coins, 0);
        place(content::highwayValues().traffic[1].templateName, {0, 0, 15});
        for (int i = 0; i < 180 && !GamePlayController::isGameEnded; ++i) frames(1);
        ASSERT_TRUE(GamePlayController::isGameEnded);
        // Half a second after the crash, well short of the 2 s hand-over, the engine is destroyed
        // with the run not yet handed over.
        frames(30);
    }
    // Opened only after the engine has gone, as the next launch would find it: 5 coins from before
    // plus those of the run.
    vt::SqlitePreferences stored(file);
    EXPECT_EQ(stored.getInt(PrefsKeys::TOTAL_COIN), 5 + coins);
    EXPECT_EQ(stored.getInt(PrefsKeys::HIGHSCORE), 10 * coins);
    // The log setting, language override and ride statics are shared by the whole process, so they
    // are put back for the tests that follow.
    vt::setLogToStderr(true);
    vt::setDeviceLanguageOverride(std::nullopt);
    resetRideStatics();
}

TEST_F(ShellRestart, ARestartAfterTheHandOverBanksNothingMore) {
    prefs().setInt(PrefsKeys::Tutorial, 3);
    startRun();
    frames(1);
    const int coins = collectCoins();
    crash();
    ASSERT_TRUE(stepUntil([this] { return shown("Endpopup"); }, 180));
    // Nothing was stored before, so the total equals the run's coins. The hand-over has already
    // banked them when the popup appears, and the restart below must leave the number alone.
    EXPECT_EQ(prefs().getInt(PrefsKeys::TOTAL_COIN), coins);
    tap("btn_restart");
    frames(2);
    EXPECT_EQ(prefs().getInt(PrefsKeys::TOTAL_COIN), coins);
    EXPECT_EQ(manager().iTotalCoin, coins);
}

TEST_F(ShellRestart, AHeavyVehicleOnTheRoadAtARestartDoesNotKeepTheNextOnesOff) {
    const int heavy = heavyTraffic();
    ASSERT_GE(heavy, 0) << "the highway has a heavy vehicle";
    prefs().setInt(PrefsKeys::Tutorial, 3);
    startRun();
    frames(1);
    // The vehicle is placed 300 ahead, far enough to stay on the road for the few frames the test
    // needs.
    vt::Ref<vt::SceneObject> first = placeAhead(values.traffic[heavy].templateName, {0, 0, 300});
    frames(2);
    ASSERT_TRUE(first);
    // The flag is static, so it does not vanish with the scene's objects. The test needs it set at
    // the moment of the restart.
    ASSERT_TRUE(JustOneHeavyVechileOnScene::isHeavyVechileOnScene);
    restartFromPause();

    tap("btn_start");
    frames(1);
    vt::Ref<vt::SceneObject> next = placeAhead(values.traffic[heavy].templateName, {0, 0, 300});
    frames(2);
    // The reference would be empty if the new vehicle had been taken off the road.
    EXPECT_TRUE(next) << "the heavy vehicle of the new run stays on the road";
    EXPECT_TRUE(JustOneHeavyVechileOnScene::isHeavyVechileOnScene);
}

TEST_F(ShellRestart, TheTitleAfterTheSecondRestartsAdvertStaysFrozen) {
    prefs().setInt(PrefsKeys::Tutorial, 3);
    // The order of the two values matters: the first restart shows no advert, and the second, in
    // the same process, does.
    for (const bool advertShows : {false, true}) {
        SCOPED_TRACE(advertShows);
        startRun();
        frames(1);
        crash();
        ASSERT_TRUE(stepUntil([this] { return shown("Endpopup"); }, 180));
        ASSERT_EQ(engine.time().timeScale, 1.0f);
        tap("btn_restart");
        frames(2);
        const vt::ServiceOverlay* top = services().topOverlay();
        // The null test comes first, so the overlay is asked for its kind only when there is one.
        ASSERT_EQ(top != nullptr && top->isFullScreenAdvert(), advertShows);
    }
    ASSERT_TRUE(shown("btn_start"));
    services().closeOverlay();
    frames(2);
    EXPECT_EQ(engine.time().timeScale, 0.0f) << "the title stays frozen";
    // The bike's place along the road is compared exactly, since with time stopped it must not
    // move at all.
    const float z = bike().position().z;
    seconds(1);
    EXPECT_EQ(bike().position().z, z) << "the bike stands on the title";
    // Starting the next run is what sets time going again, not closing the advert.
    tap("btn_start");
    EXPECT_EQ(engine.time().timeScale, 1.0f);
}

TEST_F(ShellRestart, ACloseCallAwardCountsInTheScoreAndTheEndPopup) {
    prefs().setInt(PrefsKeys::Tutorial, 3);
    startRun();
    frames(1);
    // The award is given directly, without riding over coins, so the 10 coins and 100 points below
    // come from it alone.
    UIControl::Static->showCoinAwardMessage();
    EXPECT_EQ(GamePlayController::collectedCoinsCounts, 10);
    EXPECT_EQ(textOf("Label - Score"), "SCORE: 100");
    EXPECT_EQ(textOf("Label - Coin"), "10");
    crash();
    ASSERT_TRUE(stepUntil([this] { return shown("Endpopup"); }, 180));
    EXPECT_EQ(textOf("Label - End Score"), "100");
    EXPECT_EQ(prefs().getInt(PrefsKeys::TOTAL_COIN), 10);
    EXPECT_EQ(prefs().getInt(PrefsKeys::HIGHSCORE), 100);
}

TEST_F(ShellRestart, TheRidesCoinCounterShowsTheWalletAfterABuy) {
    prefs().setInt(PrefsKeys::Tutorial, 3);
    prefs().setInt(PrefsKeys::TOTAL_COIN, 600);
    loadGame();
    frames(1);
    tap("btn_items");
    tap("btn_use2");
    // 600 minus 100 shows that the second vehicle costs 500. The run has no coins of its own yet,
    // so the ride's counter must show exactly what is left.
    ASSERT_EQ(manager().iTotalCoin, 100);
    tap("btn_start");
    EXPECT_EQ(textOf("Label - Coin"), "100");
}

}  // namespace
}  // namespace velotrax::testing
