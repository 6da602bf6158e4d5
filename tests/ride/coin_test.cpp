// Coins: the magnet's enlarged box (also for coins enabled during it) and the return to each
// coin's own size, the flight to the bike at a fixed step per frame with the sound once behind it,
// and the silent removal of every coin at the crash.
#include <gtest/gtest.h>

#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/physics/physics.h"
#include "ride/coinControl.h"
#include "ride/playerBIKEControl.h"
#include "ride_ui/SoundController.h"

namespace velotrax {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

class CoinTest : public ::testing::Test {
protected:
    CoinTest() {
        coinControl::resetProcessState();
        playerBIKEControl::resetProcessState();
        SoundController::resetProcessState();
        vt::SceneObject& sounds = engine.createObject("SoundController");
        coinSource = &sounds.add<vt::AudioSource>();
        auto& controller = sounds.add<SoundController>();
        // Long enough to be still sounding when the test looks.
        controller.coinHitSound = vt::AudioClip::fromFloat("coin", std::vector<float>(8000 * 5, 0.0f), 8000, 1);
        group = &engine.createObject("coins");
        group->setPosition({0, 0, 15});
        frames(1);
    }

    // A coin of the group at a world position; no box at all when size is (0, 0, 0).
    coinControl& coin(vt::Vec3 at, vt::Vec3 size = {1, 1, 1}) {
        return engine.build([&]() -> coinControl& {
            vt::SceneObject& o = engine.createObject("coin", group);
            o.setTag("coin");
            o.setPosition(at);
            if (size != vt::Vec3(0)) {
                auto& box = o.add<vt::BoxCollider>();
                box.setTrigger(true);
                box.setSize(size);
            }
            return o.add<coinControl>();
        });
    }
    static vt::Vec3 boxSize(const coinControl& c) { return c.object().get<vt::BoxCollider>()->size(); }
    int coinSounds() const { return coinSource->oneShotCount(); }
    void frames(int n, float dt = kFrame) {
        for (int i = 0; i < n; ++i) engine.step(dt);
    }

    vt::Engine engine;
    vt::AudioSource* coinSource = nullptr;
    vt::SceneObject* group = nullptr;
};

TEST_F(CoinTest, TheMagnetEnlargesEveryBoxAndEachReturnsToItsEnabledSize) {
    coinControl& small = coin({0, 0, 20}, {1, 2, 1});
    coinControl& large = coin({2, 0, 20}, {3, 3, 3});
    coinControl& bare = coin({4, 0, 20}, vt::Vec3(0));
    playerBIKEControl::switchOnMagnetPower.raise();
    EXPECT_TRUE(coinControl::isONMagetPower);
    EXPECT_EQ(boxSize(small), vt::Vec3(9));
    EXPECT_EQ(boxSize(large), vt::Vec3(9));

    // Spawned while the magnet is on: enlarged before its first frame.
    coinControl& late = coin({6, 0, 20}, {2, 1, 2});
    EXPECT_EQ(boxSize(late), vt::Vec3(9));
    EXPECT_EQ(late.originalScale, vt::Vec3(2, 1, 2));

    frames(3);
    playerBIKEControl::switchOFFMagnetPower.raise();
    EXPECT_FALSE(coinControl::isONMagetPower);
    EXPECT_EQ(boxSize(small), vt::Vec3(1, 2, 1));
    EXPECT_EQ(boxSize(large), vt::Vec3(3));
    EXPECT_EQ(boxSize(late), vt::Vec3(2, 1, 2));
    EXPECT_FALSE(bare.box) << "a coin without a box keeps working";

    coinControl& after = coin({8, 0, 20}, {1, 1, 1});
    EXPECT_EQ(boxSize(after), vt::Vec3(1)) << "after the magnet, new coins keep their size";
}

TEST_F(CoinTest, AMagnetBoxReallyReachesTheBikeFurtherAway) {
    coin({4, 0, 20}, {1, 1, 1});
    struct Probe : vt::Behaviour {
        int touched = 0;
        void onTriggerEntered(vt::Collider&) override { ++touched; }
    };
    vt::SceneObject& bike = engine.createObject("bike");
    bike.setTag("Player");
    bike.setPosition({0, 0, 20});
    bike.add<vt::RigidBody>();
    bike.add<vt::BoxCollider>();
    Probe& probe = bike.add<Probe>();
    frames(2);
    EXPECT_EQ(probe.touched, 0) << "4 units aside is out of reach";
    playerBIKEControl::switchOnMagnetPower.raise();
    frames(1);
    EXPECT_EQ(probe.touched, 1);
}

TEST_F(CoinTest, ATouchedCoinFliesAFixedStepPerFrameAndGoesWithItsSoundOnceBehindTheBike) {
    struct Case {
        float multiplier;
        float frameTime;
        std::vector<float> zs;  // the coin's z after each frame, while it still flies
    };
    const Case cases[] = {
        {1.0f, kFrame, {18, 16, 14, 12, 10}},
        {1.0f, 1.0f / 20, {18, 16, 14, 12, 10}},  // not scaled by the frame time
        {1.8f, kFrame, {16.4f, 12.8f, 10}},       // nitrous
    };
    int sounds = 0;
    for (const Case& c : cases) {
        playerBIKEControl::thisPosition = {0, 0, 10};
        playerBIKEControl::isDoubleSpeed = c.multiplier;
        coinControl& flying = coin({0, 0, 20});
        vt::Ref<vt::SceneObject> o = flying.object();
        flying.moveToPlayer = true;
        for (float z : c.zs) {
            frames(1, c.frameTime);
            ASSERT_TRUE(o) << c.multiplier;
            EXPECT_NEAR(o->position().z, z, 1e-4f) << c.multiplier;
            EXPECT_EQ(coinSounds(), sounds) << "no sound while it is not behind the bike";
        }
        // On the bike, level with it; the bike moves on, and the coin is behind it.
        playerBIKEControl::thisPosition = {0, 0, 10.2f};
        frames(1, c.frameTime);
        EXPECT_FALSE(o) << c.multiplier;
        EXPECT_EQ(coinSounds(), ++sounds);
    }
}

TEST_F(CoinTest, AFlyingCoinGoesInTheFirstFrameItIsBehindTheBike) {
    playerBIKEControl::thisPosition = {0, 0, 10};
    coinControl& aside = coin({6, 0, 12});
    vt::Ref<vt::SceneObject> o = aside.object();
    coinControl& waiting = coin({0, 0, 30});
    aside.moveToPlayer = true;
    frames(1);
    ASSERT_TRUE(o) << "still ahead of the bike after its step";
    EXPECT_GT(o->position().z, 10);
    EXPECT_NEAR(glm::distance(o->position(), vt::Vec3(6, 0, 12)), 2, 1e-4f);
    EXPECT_EQ(coinSounds(), 0);

    playerBIKEControl::thisPosition = {0, 0, 14};  // the bike rides past it
    frames(1);
    EXPECT_FALSE(o);
    EXPECT_EQ(coinSounds(), 1);
    EXPECT_EQ(waiting.object().position(), vt::Vec3(0, 0, 30)) << "an untouched coin stays put";
}

TEST_F(CoinTest, AtTheCrashEveryEnabledCoinVanishesWithoutSound) {
    playerBIKEControl::thisPosition = {0, 0, 0};
    std::vector<vt::Ref<vt::SceneObject>> coins;
    for (float z : {20.0f, 30.0f, 40.0f}) coins.push_back(coin({0, 0, z}).object());
    coins[1]->get<coinControl>()->moveToPlayer = true;  // in flight, already counted by the bike
    coinControl& switchedOff = coin({0, 0, 50});
    vt::Ref<vt::SceneObject> off = switchedOff.object();
    switchedOff.setEnabled(false);
    frames(2);

    playerBIKEControl::gameEnded.raise();
    frames(1);
    for (const auto& c : coins) EXPECT_FALSE(c);
    EXPECT_EQ(coinSounds(), 0);
    EXPECT_TRUE(off) << "a disabled coin is not listening";
    EXPECT_EQ(playerBIKEControl::gameEnded.subscriberCount(), 0u);
}

}  // namespace
}  // namespace velotrax
