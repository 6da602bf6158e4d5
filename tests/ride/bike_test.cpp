// The player bike: the speed rule, tilt steering, lane limits, pickups and the crash.
#include <cmath>

#include "bike_run_fixture.h"
#include "platform/core/log.h"
#include "platform/input/input.h"

namespace velotrax::testing {
namespace {

// Tests reach the bike through bikeObject, which spawnBike must have set first, since body()
// dereferences it unchecked. A second spawnBike redirects the pointer while the earlier bike stays
// in the scene until the test destroys it.
class BikeTest : public RideScene {
protected:
    // The counter keeps the names apart, Bike1 then Bike2, so a loop can spawn a fresh bike with
    // other values in each pass. The returned reference belongs to the spawned object and must not
    // be used once that is destroyed.
    playerBIKEControl& spawnBike(BikeValues values = {}) {
        vt::SceneObject& o = engine.instantiate(bikeTemplate("Bike" + std::to_string(++made_), values));
        bikeObject = &o;
        return *o.get<playerBIKEControl>();
    }
    vt::RigidBody& body() { return *bikeObject->get<vt::RigidBody>(); }
    // Steering needs just the x axis. A reading set once serves the frames that follow until the
    // next call.
    void tiltDevice(float x) { engine.module<vt::Input>().setAcceleration({x, 0, 0}); }

    vt::SceneObject* bikeObject = nullptr;

private:
    int made_ = 0;
};

// From the second frame on, the table follows (6 + 0.05 per coin) times nitrous, halved by the
// brake. The last row combines all three: 20 coins give 7, times 1.8 is 12.6, halved is 6.3, and
// turnSpeed 2 turns that into a velocity of 12.6.
TEST_F(BikeTest, ForwardSpeedFollowsCoinsBrakeAndNitrous) {
    struct Case {
        int coins;
        bool brake;
        float nitrous;
        float expectedPerTurnSpeed;
    } cases[] = {
        {0, false, 1.0f, 6.0f},   {1, false, 1.0f, 6.05f},  {10, false, 1.0f, 6.5f},  // a close-call bonus: +0.5
        {40, false, 1.0f, 8.0f},  {0, true, 1.0f, 3.0f},    {0, false, 1.8f, 10.8f},
        {0, true, 1.8f, 5.4f},    {20, true, 1.8f, 6.3f},
    };
    for (const Case& c : cases) {
        const float T = 2;
        // A designer speed far off the rule: it counts for the first live frame only.
        playerBIKEControl& bike = spawnBike({.turnSpeed = T, .carSpeed = 50});
        GamePlayController::collectedCoinsCounts = c.coins;
        UIControl::isBrakesOn = c.brake;
        playerBIKEControl::isDoubleSpeed = c.nitrous;  // as the burning gauge writes it
        frames(1);
        // With T = 2 this is 100 plain, 50 braking and 180 on nitrous: brake and nitrous already
        // apply in the first frame, the coins not yet.
        EXPECT_FLOAT_EQ(body().velocity().z, T * 50 * c.nitrous / (c.brake ? 2.0f : 1.0f));
        frames(1);
        // By now the rule has replaced the 50, so the plain case drops from 100 to 12.
        EXPECT_NEAR(body().velocity().z, T * c.expectedPerTurnSpeed, 1e-4f)
            << c.coins << " coins, brake " << c.brake << ", nitrous " << c.nitrous;
        EXPECT_FLOAT_EQ(bike.brakeSpeed, c.brake ? 2.0f : 1.0f);
        EXPECT_EQ(hud->neddleIndex, c.brake ? 1 : 0);
        engine.destroy(*bikeObject);
        // The hud outlives the bike, so its index goes back to zero here; a 1 seen in the next
        // case was then set by that case.
        hud->neddleIndex = 0;
    }
}

// A reading larger than 0.5 is lerped toward full tilt of the same sign by 1/360 in a frame. So
// 0.6 becomes 0.6 + 0.4 / 360 = 0.60111, and 1.2, beyond full, is drawn back to 1.19944. Exactly
// 0.5 is still used unchanged.
TEST_F(BikeTest, TiltBeyondHalfAGIsPulledTowardFullAndWithinItUsedAsItIs) {
    const float pull = (1.0f / 60.0f) / 6.0f;  // the lerp factor of one frame
    struct Case {
        float device, used;
    } cases[] = {
        {0.0f, 0.0f},   {0.3f, 0.3f},   {0.5f, 0.5f},  {-0.5f, -0.5f},
        {0.6f, 0.6f + 0.4f * pull},  {-0.6f, -0.6f - 0.4f * pull}, {1.2f, 1.2f - 0.2f * pull},
    };
    const float T = 2, tilt = 3;
    // Limits this wide keep the lane clamp out of play, so the sideways velocity depends on the
    // tilt alone.
    spawnBike({.turnSpeed = T, .tilt = tilt, .limits = {-100, 100}});
    playerBIKEControl& bike = *bikeObject->get<playerBIKEControl>();
    for (const Case& c : cases) {
        tiltDevice(c.device);
        // Two frames with the same reading: nothing carries over from one frame to the next.
        for (int i = 0; i < 2; ++i) {
            frames(1);
            const float vx = body().velocity().x;
            // Sideways speed is turnSpeed times 4 times the used tilt: 0.3 gives 2 * 4 * 0.3 =
            // 2.4. If the lerp built on its own last result, the second frame would differ for
            // 0.6.
            EXPECT_NEAR(vx, T * 4 * c.used, 1e-5f) << "device " << c.device << " frame " << i;
            // At a sideways speed of 2.4 the root turns 7.2 degrees about y, and the body rolls by
            // -7.2 degrees about z.
            const vt::Quat yaw = vt::eulerDegrees(0, vx * tilt, 0);
            const vt::Quat lean = vt::eulerDegrees(0, 0, -vx * tilt);
            // A quaternion and its negative are the same rotation, hence the absolute value; a dot
            // product of 1 means the rotations agree.
            EXPECT_NEAR(std::abs(glm::dot(bikeObject->rotation(), yaw)), 1.0f, 1e-5f);
            EXPECT_NEAR(std::abs(glm::dot(bike.carBody->rotation(), lean)), 1.0f, 1e-5f);
        }
    }
}

TEST_F(BikeTest, StaysBetweenItsLaneLimitsAtHeightZero) {
    // Limits of unequal size would expose a clamp that mirrors one side onto the other.
    playerBIKEControl& bike = spawnBike({.turnSpeed = 3, .limits = {-4, 5}});
    // A quarter of a second at 360 degrees a second: the wheel has turned back a quarter turn.
    frames(15);
    const vt::Quat quarter = vt::eulerDegrees(-90, 0, 0);
    EXPECT_NEAR(std::abs(glm::dot(bike.wheelObjs[0]->localRotation(), quarter)), 1.0f, 1e-4f);

    // Lifted off the road on purpose: the very next frame must already bring it back to height
    // zero.
    bikeObject->setPosition({0, 2.5f, 0});
    for (float device : {1.0f, -1.0f}) {
        tiltDevice(device);
        // Full tilt moves 3 * 4 = 12 units a second. The right limit is reached after about 25
        // frames, and the 9 units across to the left one take about 45, so many of the 120 frames
        // press against a limit.
        for (int i = 0; i < 120; ++i) {
            frames(1);
            const vt::Vec3 p = bikeObject->position();
            ASSERT_GE(p.x, -4.0f);
            ASSERT_LE(p.x, 5.0f);
            ASSERT_EQ(p.y, 0.0f);
            // Flying coins head for this static copy of the position, so it has to match the bike
            // within the same frame.
            ASSERT_EQ(playerBIKEControl::thisPosition.z, p.z);
        }
        EXPECT_FLOAT_EQ(bikeObject->position().x, device > 0 ? 5.0f : -4.0f);
    }
}

TEST_F(BikeTest, CoinMagnetAndNitrousTouchedInOneFrameAreEachHandled) {
    int magnetsOn = 0;
    playerBIKEControl::switchOnMagnetPower.subscribe([&] { ++magnetsOn; });
    // Starting at 10 and ending at 40 shows that the pickup adds 30 to the gauge instead of
    // setting it.
    NitrousIndicator::NitrousCount = 10;
    spawnBike();
    // A Ref turns false once its object is destroyed, so the checks below can ask about pickups
    // that are gone.
    vt::Ref<vt::SceneObject> coin = pickup({0, 0, 1}, "Coin", "coin");
    // Tagged as a coin, whatever its name says.
    vt::Ref<vt::SceneObject> coinNamedMagnet = pickup({0.3f, 0, 1}, "MagnetLookalike", "coin_gold");
    vt::Ref<vt::SceneObject> magnet = pickup({0, 0, -1}, "Magnet_pickup");
    vt::Ref<vt::SceneObject> nitrous = pickup({-0.3f, 0, 0}, "InstantNitrous (1)");
    vt::Ref<vt::SceneObject> bystander = pickup({0.2f, 0, 0}, "Rock");
    frames(1);  // all touched in this frame's physics step

    // Two coins at 10 points each. A coin counts at the touch while its object lives on to fly to
    // the bike; without its collider it can't be counted twice.
    EXPECT_EQ(GamePlayController::collectedCoinsCounts, 2);
    EXPECT_EQ(manager->iScore, 20);
    for (const vt::Ref<vt::SceneObject>& c : {coin, coinNamedMagnet}) {
        ASSERT_TRUE(c);
        EXPECT_TRUE(c->get<coinControl>()->moveToPlayer) << c->name();
        EXPECT_EQ(c->get<vt::Collider>(), nullptr) << c->name() << ": its trigger is gone, the coin stays";
    }
    EXPECT_EQ(magnetsOn, 1);
    EXPECT_FALSE(magnet);
    EXPECT_FALSE(nitrous);
    EXPECT_FLOAT_EQ(NitrousIndicator::NitrousCount, 40.0f);
    EXPECT_TRUE(bystander);
}

TEST_F(BikeTest, MagnetLastsItsBaseTimePlusTheBoughtLevel) {
    for (int level : {0, 4}) {
        // Stored before the spawn, so the level is there whenever the bike reads it.
        prefs().setInt(PrefsKeys::MagnetCount, level);
        spawnBike();
        int offs = 0;
        const auto token = playerBIKEControl::switchOFFMagnetPower.subscribe([&] { ++offs; });
        pickup(bikeObject->position(), "Magnet");
        frames(1);  // touched in this frame's physics step
        // Level 0 lasts 3 s or 180 frames: after 179 the magnet is still on, and the next frame
        // ends it. Level 4 gives 419 and 420. The frame of the touch is not counted.
        const int lastFrameBefore = int(std::lround((3 + level) * 60)) - 1;
        frames(lastFrameBefore);
        EXPECT_EQ(offs, 0) << "level " << level;
        frames(1);
        EXPECT_EQ(offs, 1) << "level " << level << ": off after " << 3 + level << " s";
        // The handler refers to offs, which ends with this pass, so it has to leave the static
        // event before that.
        playerBIKEControl::switchOFFMagnetPower.unsubscribe(token);
        engine.destroy(*bikeObject);
        frames(1);
    }
}

TEST_F(BikeTest, CrashStopsTheBikeEndsTheRunOnceAndPlaysTheFallOnce) {
    int ended = 0;
    playerBIKEControl::gameEnded.subscribe([&] { ++ended; });
    playerBIKEControl& bike = spawnBike({.turnSpeed = 2});
    frames(10);
    // Two vehicles touching the bike in the same step still end the run once.
    vt::SceneObject& car = vehicle(bikeObject->position() + vt::Vec3{0.5f, 0, 2.5f});
    vt::SceneObject& second = vehicle(bikeObject->position() + vt::Vec3{-0.5f, 0, 2.5f}, "Second");
    frames(1);

    EXPECT_EQ(ended, 1);
    EXPECT_TRUE(GamePlayController::isGameEnded);
    EXPECT_EQ(bike.currentState, playerstates::Playerdead);
    EXPECT_EQ(body().velocity(), vt::Vec3{0});
    EXPECT_EQ(body().freeze(), vt::Freeze::All);
    EXPECT_FLOAT_EQ(playerBIKEControl::isDoubleSpeed, 1.0f);
    EXPECT_FALSE(bikeObject->get<vt::Collider>()->enabled());
    // Summed because either contact may be handled first: that one stops its vehicle, and the
    // other changes nothing more.
    EXPECT_EQ(car.get<StopCarProbe>()->stops + second.get<StopCarProbe>()->stops, 1);
    EXPECT_TRUE(tweens().isTweening(*cameraObject)) << "the camera shakes";

    const vt::Vec3 crashedAt = bikeObject->position();
    // The side of the fall is +1 or -1, and the expected end pose below is mirrored with it.
    const float dir = bike.rotateDir;
    ASSERT_TRUE(dir == 1.0f || dir == -1.0f);
    vt::SceneObject& hit = car.get<StopCarProbe>()->stops ? car : second;
    // A little over two seconds, enough for the fall, the vehicle's turn and the camera shake to
    // finish.
    frames(130);
    EXPECT_EQ(bikeObject->position(), crashedAt) << "a crashed bike no longer moves";
    // The hit vehicle turned to a heading of -25, 0 or +25 degrees.
    const float yaw = hit.eulerAngles().y;
    // Angles above 180 are folded to negative ones, so a turn of -25 that reads as 335 compares as
    // -25.
    const float heading = yaw > 180 ? yaw - 360 : yaw;
    EXPECT_TRUE(std::abs(heading) < 1e-3f || std::abs(std::abs(heading) - 25) < 1e-3f) << heading;
    // The fall: the anchor turned and slid to its end pose, once.
    vt::SceneObject& anchor = *bike.backAnchor;
    const vt::Quat fallen = vt::eulerDegrees(0, 50 * dir, 70 * dir);
    EXPECT_NEAR(std::abs(glm::dot(anchor.rotation(), fallen)), 1.0f, 1e-4f);
    const vt::Vec3 slid = anchor.position() - (crashedAt + vt::Vec3{10 * dir, 0, 40});
    EXPECT_LT(glm::length(slid), 1e-3f) << slid.x << "," << slid.y << "," << slid.z << " dir " << dir << " at " << crashedAt.z;
    EXPECT_FALSE(tweens().isTweening(anchor));
    EXPECT_FALSE(tweens().isTweening(*cameraObject));

    // A later contact no longer reaches the bike.
    vehicle(bikeObject->position(), "Third");
    // The bike's collider has been off since the crash, so even a vehicle placed right on it
    // brings no second end and no second fall.
    frames(30);
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(tweens().isTweening(anchor));
}

TEST_F(BikeTest, PickupsTouchedInTheCrashStepAfterTheCrashAreLeftAlone) {
    // The contacts of one physics step all arrive, whichever way round; once the crash has been
    // handled none of them may reach the bike (no magnet, no pickup sound after the crash sound).
    vt::setLogToStderr(false);
    bool leftLying = false;
    for (bool vehicleFirst : {true, false}) {
        bool ended = false;
        int lateMagnets = 0, errors = 0;
        const auto endToken = playerBIKEControl::gameEnded.subscribe([&] { ended = true; });
        // A bool adds 0 or 1, so magnet events raised before the crash leave the count alone.
        const auto onToken = playerBIKEControl::switchOnMagnetPower.subscribe([&] { lateMagnets += ended; });
        const int sink =
            vt::addLogSink([&](vt::LogLevel level, std::string_view) { errors += level == vt::LogLevel::Error; });
        spawnBike();
        frames(1);
        const vt::Vec3 at = bikeObject->position();
        const int coinsBefore = GamePlayController::collectedCoinsCounts;
        const float nitrousBefore = NitrousIndicator::NitrousCount;
        // Creation order is used to vary contact order: the vehicle comes before the pickups in
        // one pass and after them in the other.
        if (vehicleFirst) vehicle(at + vt::Vec3{0, 0, 2.5f});
        vt::Ref<vt::SceneObject> magnet = pickup(at, "Magnet");
        vt::Ref<vt::SceneObject> nitrous = pickup(at + vt::Vec3{0.2f, 0, 0}, "InstantNitrous");
        vt::Ref<vt::SceneObject> coin = pickup(at + vt::Vec3{-0.2f, 0, 0}, "Coin", "coin");
        if (!vehicleFirst) vehicle(at + vt::Vec3{0, 0, 2.5f});
        frames(1);
        vt::removeLogSink(sink);
        // Handlers are removed ahead of the ASSERT below, which leaves the test at once on failure
        // while they still refer to locals of this pass.
        playerBIKEControl::gameEnded.unsubscribe(endToken);
        playerBIKEControl::switchOnMagnetPower.unsubscribe(onToken);

        ASSERT_TRUE(ended) << vehicleFirst;
        EXPECT_EQ(lateMagnets, 0) << vehicleFirst;
        EXPECT_EQ(errors, 0) << vehicleFirst;
        // Each pickup is taken before the crash or left lying, never half handled.
        leftLying = leftLying || magnet || nitrous;
        // A nitrous that is gone must have added 30, and one still lying there nothing.
        EXPECT_EQ(NitrousIndicator::NitrousCount - nitrousBefore, nitrous ? 0.0f : 30.0f) << vehicleFirst;
        EXPECT_LE(GamePlayController::collectedCoinsCounts - coinsBefore, 1) << vehicleFirst;
        EXPECT_FALSE(coin) << vehicleFirst << ": every coin goes at the crash";
        // Clears the leftovers so that the second pass meets its own vehicle and pickups. Entries
        // of the object list can be empty, hence the null check.
        for (const auto& o : engine.objects())
            if (o && (o->tag() == "trafficCar" || o->get<vt::Collider>() || o->get<coinControl>())) engine.destroy(*o);
        engine.destroy(*bikeObject);
        frames(1);
    }
    vt::setLogToStderr(true);
    EXPECT_TRUE(leftLying) << "one of the two orders delivers pickups after the crash";
}

}  // namespace
}  // namespace velotrax::testing
