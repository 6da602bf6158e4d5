// The autopilot through the real ride kit menus: what it taps on the way to a ride for what the
// wallet holds, and its tour of the menus that never rides.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "app/autopilot.h"
#include "content/content.h"
#include "content/process_state.h"
#include "content/ride_values.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/prefs/preferences.h"

namespace velotrax::app {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
using Taps = std::vector<std::string>;

class MenuRoutes : public ::testing::Test {
protected:
    MenuRoutes() {
        content::resetProcessState();
        vt::setLogToStderr(false);
        content::registerContent(engine);
    }
    ~MenuRoutes() override {
        vt::setLogToStderr(true);
        content::resetProcessState();
    }
    vt::PreferencesStore& store() { return engine.module<vt::Preferences>().store(); }
    // Steps until the scene is a ride or the frames run out; true when a ride was reached.
    bool until(Autopilot& pilot, int frames, const std::function<bool()>& done) {
        for (int i = 0; i < frames; ++i) {
            pilot.playMenus(engine);
            engine.step(kFrame);
            if (done()) return true;
        }
        return false;
    }
    bool riding() const { return content::isRideScene(engine.sceneName()); }
    vt::Engine engine;
};

TEST_F(MenuRoutes, TheWalletDecidesWhichBikesAreBoughtOnTheWayToTheRide) {
    struct Case {
        int coins;
        uint64_t seed;
        Taps taps;
        const char* scene;
        int owned;  // bikes 1.. owned afterwards
    };
    const Case cases[] = {
        {999, 0, {"Play", "play", "highway"}, "highWayGameplay", 0},
        {1500, 1, {"Play", "next", "buyBIKE", "YES", "play", "city"}, "cityGameplay", 1},
        // 4000 pays bike 1, then 3000 of the rest pays bike 2; bike 3 (4000) is out of reach.
        {4000, 2, {"Play", "next", "buyBIKE", "YES", "next", "buyBIKE", "YES", "play", "NightCity"}, "NightGameplay",
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.coins);
        content::resetProcessState();
        store().eraseAll();
        store().setInt("TotalCoins", c.coins);
        Autopilot pilot(c.seed);
        ASSERT_TRUE(engine.loadSceneNow("Splash"));
        ASSERT_TRUE(until(pilot, 60 * 60, [&] { return riding(); })) << "stuck in " << engine.sceneName();
        EXPECT_EQ(engine.sceneName(), c.scene);
        EXPECT_EQ(pilot.taps(), c.taps);
        for (int bike = 1; bike <= 5; ++bike)
            EXPECT_EQ(store().getInt("isBIKE" + std::to_string(bike) + "Purchased"), bike <= c.owned ? 1 : 0) << bike;
    }
}

TEST_F(MenuRoutes, AgainGoesBackToTheMenuFromTheEndScreenForAnotherRide) {
    Autopilot pilot(5, MenuRoute::Again);
    ASSERT_TRUE(engine.loadSceneNow("Splash"));
    // Nobody steers, so each ride ends at the first car in the lane.
    int rides = 0;
    std::string last;
    const bool second = until(pilot, 60 * 60 * 5, [&] {
        if (engine.sceneName() != last && riding()) ++rides;
        last = engine.sceneName();
        return rides == 2;
    });
    ASSERT_TRUE(second) << "stuck in " << engine.sceneName();
    EXPECT_EQ(engine.sceneName(), "cityGameplay");
    const auto& taps = pilot.taps();
    const auto end = std::find(taps.begin(), taps.end(), "MainMenuButton");
    ASSERT_NE(end, taps.end());
    EXPECT_EQ(Taps(end, taps.end()), (Taps{"MainMenuButton", "Play", "play", "city"}));
}

TEST_F(MenuRoutes, TheTourGoesRoundEveryPanelAndNeverRides) {
    store().setInt("TotalCoins", 5000);
    Autopilot pilot(0, MenuRoute::Tour);
    ASSERT_TRUE(engine.loadSceneNow("MainMenu"));
    EXPECT_FALSE(until(pilot, 60 * 60, [&] { return riding() || engine.sceneName() != "MainMenu"; }));
    const Taps round = {"Play", "next", "next", "previous", "previous", "play", "BACK",
                        "next", "next", "previous", "previous", "Escape", "Store", "BackBtn"};
    ASSERT_GE(pilot.taps().size(), 2 * round.size());
    EXPECT_EQ(Taps(pilot.taps().begin(), pilot.taps().begin() + round.size()), round);
    EXPECT_EQ(Taps(pilot.taps().begin() + round.size(), pilot.taps().begin() + 2 * round.size()), round)
        << "and round again";
    EXPECT_EQ(store().getInt("TotalCoins"), 5000) << "a tour buys nothing";
}

}  // namespace
}  // namespace velotrax::app
