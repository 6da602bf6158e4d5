// A riding environment left between the crash and its end-of-run screen: the run's coins still go
// into the ride kit's wallet, once, and never into the shell's total.
#include "tests/content/ride_kit_fixture.h"

#include "content/ride_values.h"
#include "ride/GamePlayController.h"
#include "shell/PrefsKeys.h"

namespace velotrax::testing {
namespace {

class EnvironmentRunBanking : public RideKit {
protected:
    GamePlayController& controller() { return *named("GameController").get<GamePlayController>(); }
    void place(const std::string& templateName, vt::Vec3 offset) {
        const vt::Template* t = engine.templates().find(templateName);
        ASSERT_NE(t, nullptr) << templateName;
        const vt::Vec3 bike = controller().playerObj->position();
        engine.instantiate(*t).setPosition(vt::Vec3(bike.x, 0, bike.z) + offset);
    }
    // Rides through a line of coins into a car and returns the run's coins.
    int crash() {
        place("coins_line", {0, 3, 12});
        place("traffic_sedan", {0, 0, 45});
        for (int i = 0; i < 900 && !GamePlayController::isGameEnded; ++i) frames(1);
        EXPECT_TRUE(GamePlayController::isGameEnded);
        return GamePlayController::collectedCoinsCounts;
    }
    void reload() {
        ASSERT_TRUE(engine.loadScene(content::kHighwayScene));
        frames(2);
    }
    bool screenShown() { return engine.findActive("EndOfRunScreen") != nullptr; }
};

TEST_F(EnvironmentRunBanking, AReloadBeforeTheScreenCreditsTheWalletOnceAndTheScreenAfterwardsNothingMore) {
    prefs().setInt(PrefsKeys::TotalCoins, 40);
    prefs().setInt(PrefsKeys::TOTAL_COIN, 7);
    load(content::kHighwayScene);
    const int first = crash();
    ASSERT_GT(first, 0);
    seconds(1);
    ASSERT_FALSE(screenShown());
    reload();
    EXPECT_EQ(prefs().getInt(PrefsKeys::TotalCoins), 40 + first);
    EXPECT_EQ(prefs().getInt(PrefsKeys::TOTAL_COIN), 7) << "the shell's total stays apart";

    // The next run ends on its screen, which pays that run alone; leaving it pays nothing more.
    seconds(3.5f);
    const int second = crash();
    ASSERT_GT(second, 0);
    seconds(2.2f);
    ASSERT_TRUE(screenShown());
    EXPECT_EQ(prefs().getInt(PrefsKeys::TotalCoins), 40 + first + second);
    reload();
    EXPECT_EQ(prefs().getInt(PrefsKeys::TotalCoins), 40 + first + second);
    EXPECT_EQ(prefs().getInt(PrefsKeys::TOTAL_COIN), 7);
}

}  // namespace
}  // namespace velotrax::testing
