// Scenario tests of the real highway ride: the card starts the run, coins raise the labels and
// the speed, traffic ends the run and the ride kit's end-of-run screen follows, the road leapfrogs, the
// camera drifts after the crash, and the sound controller pairs its sources.
#include <cmath>

#include "ride_fixture.h"
#include "platform/audio/audio_source.h"
#include "platform/ui/label.h"
#include "menus/BIKESelection.h"
#include "shell/PrefsKeys.h"

namespace velotrax::testing {
namespace {

float forwardSpeed(vt::SceneObject& bike) { return bike.get<vt::RigidBody>()->velocity().z; }

TEST_F(HighwayRide, TheTiltCardStartsTheRunAfterThreeSeconds) {
    load();
    EXPECT_EQ(bike().name(), "bike_street");  // nothing stored: vehicle 0
    seconds(2.9f);
    EXPECT_NE(engine.findActive("TiltTuto"), nullptr);
    EXPECT_FALSE(controller().isScheduled("generateTrafficBIKEs"));
    EXPECT_EQ(objectsNamedLike("coins_"), 0);

    seconds(0.2f);
    EXPECT_EQ(engine.findActive("TiltTuto"), nullptr);
    EXPECT_TRUE(controller().isScheduled("generateTrafficBIKEs"));
    EXPECT_EQ(objectsNamedLike("coins_"), 1);  // the coin schedule fires at once
    seconds(1.0f);
    EXPECT_EQ(objectsNamedLike("traffic_"), 1);
}

TEST_F(HighwayRide, TheBikeChosenInTheMenusIsRidden) {
    struct Case {
        int index;
        int ridden;
    };
    // An index past the bikes or below 0 (a damaged process state) rides bike 0; the shell's own
    // stored choice plays no part here.
    for (Case c : {Case{0, 0}, Case{3, 3}, Case{5, 5}, Case{9, 0}, Case{-1, 0}}) {
        SCOPED_TRACE(c.index);
        resetRideStatics();
        prefs().setInt(PrefsKeys::SELECTED_CAR, 1);
        for (int i = 1; i < 6; ++i) prefs().setInt("isBIKE" + std::to_string(i) + "Purchased", 1);
        BIKESelection::BIKEIndex = c.index;
        load();
        EXPECT_EQ(bike().name(), values.bikes[c.ridden].templateName);
        EXPECT_EQ(bike().get<playerBIKEControl>()->turnSpeed, values.bikes[c.ridden].turnSpeed);
        EXPECT_EQ(prefs().getInt(PrefsKeys::SELECTED_CAR), 1);
    }
}

TEST_F(HighwayRide, FullTiltKeepsTheBikeOnTheRoad) {
    load();
    for (float a : {-1.0f, 1.0f}) {
        tilt(a);
        for (int i = 0; i < 120; ++i) {
            frames(1);
            const vt::Vec3 p = bike().position();
            ASSERT_GE(p.x, values.bikes[0].limits[0]);
            ASSERT_LE(p.x, values.bikes[0].limits[1]);
            ASSERT_GT(p.x, -values.road.width / 2);
            ASSERT_LT(p.x, values.road.width / 2);
        }
    }
}

TEST_F(HighwayRide, CoinsRaiseTheLabelsAndTheSpeed) {
    prefs().setInt(PrefsKeys::TOTAL_COIN, 5);
    load();
    auto& score = *named("Label - Score").get<vt::Label>();
    auto& coins = *named("Label - Coin").get<vt::Label>();
    EXPECT_EQ(score.text, "SCORE: 0");
    EXPECT_EQ(coins.text, "5");
    const float turn = values.bikes[0].turnSpeed;
    frames(1);  // the bike made when the controller started rides from its first frame
    EXPECT_NEAR(forwardSpeed(bike()), turn * 6, 1e-3);

    // A line of coins straight ahead, ridden through before the run's own spawns begin.
    placeAhead("coins_line", {0, 3, 12});
    seconds(2.7f);
    const int n = values.coinGroups[0].coins;
    EXPECT_EQ(GamePlayController::collectedCoinsCounts, n);
    EXPECT_EQ(score.text, "SCORE: " + std::to_string(10 * n));
    EXPECT_EQ(coins.text, std::to_string(5 + n));
    EXPECT_NEAR(forwardSpeed(bike()), turn * (6 + 0.05f * n), 1e-3);
}

TEST_F(HighwayRide, TheFirstTrafficContactEndsTheRunAndTheEndScreenFollows) {
    prefs().setInt(PrefsKeys::TOTAL_COIN, 100);
    prefs().setInt(PrefsKeys::HIGHSCORE, 80);
    prefs().setInt(PrefsKeys::TotalCoins, 30);
    load();
    placeAhead("coins_line", {0, 3, 12});
    placeAhead("traffic_sedan", {0, 0, 45});
    int frame = 0;
    while (!GamePlayController::isGameEnded && frame++ < 600) frames(1);
    ASSERT_TRUE(GamePlayController::isGameEnded);
    const int runCoins = GamePlayController::collectedCoinsCounts;
    EXPECT_EQ(runCoins, values.coinGroups[0].coins);
    frames(1);
    EXPECT_EQ(forwardSpeed(bike()), 0);

    seconds(1.9f);
    EXPECT_EQ(engine.findActive("EndOfRunScreen"), nullptr);
    seconds(0.2f);
    // The ride kit's own screen takes the run, with its own wallet; the shell's total, high score
    // and popup are the shell scene's.
    EXPECT_NE(engine.findActive("EndOfRunScreen"), nullptr);
    EXPECT_EQ(engine.findActive("Endpopup"), nullptr);
    EXPECT_EQ(prefs().getInt(PrefsKeys::TotalCoins), 30 + runCoins);
    EXPECT_EQ(prefs().getInt(PrefsKeys::TOTAL_COIN), 100);
    EXPECT_EQ(prefs().getInt(PrefsKeys::HIGHSCORE), 80);
    EXPECT_EQ(named("Label - Score").get<vt::Label>()->text, "SCORE: " + std::to_string(10 * runCoins));
}

TEST_F(HighwayRide, TheCameraDriftsBrieflyAfterTheCrash) {
    load();
    placeAhead("traffic_van", {0, 0, 30});
    while (!GamePlayController::isGameEnded) frames(1);
    vt::SceneObject& camera = named("Main Camera");
    // Shakes come and go on top of the placement; read the plain pose once they are over.
    seconds(1.0f);
    const float settled = camera.position().z;
    seconds(1.0f);
    EXPECT_FLOAT_EQ(camera.position().z, settled);
    const float bikeZ = bike().position().z;
    const vt::Vec3 chase = values.camera.OffectTypes[0];
    // 0.2 a frame along the camera's own forward axis for 0.4 s beyond where the chase left it.
    const float forwardZ = camera.forward().z;
    EXPECT_NEAR(settled - (bikeZ + chase.z), 0.2f * 24 * forwardZ, 0.45f);
}

TEST_F(HighwayRide, TheRoadLeapfrogsUnderTheBike) {
    load();
    const float L = values.road.blockLength;
    const int blocks = values.road.blocks;
    vt::SceneObject& first = named("Road A");
    vt::SceneObject& second = named("Road B");
    // Ride into each block's trigger in turn; the block behind jumps ahead, named in order.
    auto rideTo = [&](float z) {
        bike().setPosition({0, 0, z});
        seconds(1.0f);
    };
    rideTo(L - L / 2 + values.road.triggerInset - 10);
    EXPECT_EQ(first.name(), "road1");
    EXPECT_FLOAT_EQ(first.position().z, blocks * L);
    rideTo(2 * L - L / 2 + values.road.triggerInset - 10);
    EXPECT_EQ(second.name(), "road2");
    EXPECT_FLOAT_EQ(second.position().z, L + blocks * L);
    EXPECT_EQ(RoadGenerator::roadBlockCount, 3);
    // The road under and ahead of the bike is unbroken.
    float covered = bike().position().z - 20;
    const float far = bike().position().z + L;
    while (covered < far) {
        bool found = false;
        for (const char* n : {"road1", "road2", "Road C"})
            if (auto* b = engine.findActive(n); b && std::abs(b->position().z - covered) <= L / 2 + 1e-3f) found = true;
        ASSERT_TRUE(found) << "no road at z " << covered;
        covered += 5;
    }
}

TEST_F(HighwayRide, SoundEffectsPairTheirSources) {
    load();
    SoundController& sounds = *SoundController::Static;
    vt::AudioSource& first = *sounds.audioSources[0];
    vt::AudioSource& second = *sounds.audioSources[1];
    vt::AudioSource& own = *named("SoundController").get<vt::AudioSource>();
    sounds.PlayClickSound();
    EXPECT_EQ(first.oneShotCount(), 1);
    EXPECT_EQ(second.oneShotCount(), 0);
    sounds.PlayBIKECrashSound();  // the click still sounds on the first
    EXPECT_EQ(second.oneShotCount(), 1);
    sounds.playCoinHit();
    sounds.playCoinHit();
    EXPECT_EQ(own.oneShotCount(), 2);
    seconds(2.0f);  // every effect is over
    EXPECT_FALSE(first.isPlaying());
    sounds.PlayPowerPickUp();
    EXPECT_EQ(first.oneShotCount(), 1);
    // The ride's beds loop on.
    EXPECT_TRUE(named("BgSounds").get<vt::AudioSource>()->isPlaying());
    EXPECT_TRUE(named("MusicSource").get<vt::AudioSource>()->isPlaying());
}

}  // namespace
}  // namespace velotrax::testing
