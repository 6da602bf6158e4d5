// Traffic: motion along the vehicle's own axis, removal on touching other traffic, the bike's
// hit stopping a vehicle, removal only once behind the bike out of view, one heavy vehicle at a
// time, and the close-call zones' nitrous unit and 10-coin award.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/render/render_world.h"
#include "platform/render/renderer.h"
#include "platform/ui/text3d.h"
#include "ride/CloseCall.h"
#include "ride/GamePlayController.h"
#include "ride/JustOneHeavyVechileOnScene.h"
#include "ride/playerBIKEControl.h"
#include "ride/trafficCar.h"
#include "ride_ui/NitrousIndicator.h"
#include "ride_ui/UIControl.h"

namespace velotrax {
namespace {

// 60 steps make one second, so speeds per second can be checked after frames(60).
constexpr float kFrame = 1.0f / 60.0f;

// q and -q describe the same rotation, hence the absolute value. The limit lets the two differ by
// about half a degree.
bool sameRotation(vt::Quat a, vt::Quat b) { return std::abs(glm::dot(a, b)) > 1 - 1e-5f; }

// Fixture with a camera but no real bike: tests write playerBIKEControl::thisPosition themselves
// to say what is ahead and what is behind. The statics are reset first because the heavy-vehicle
// flag and the bike's position outlive a test.
class TrafficTest : public ::testing::Test {
protected:
    TrafficTest() {
        GamePlayController::resetProcessState();
        playerBIKEControl::resetProcessState();
        JustOneHeavyVechileOnScene::resetProcessState();
        camera = &engine.createObject("Main Camera");  // at the origin, looking along the road
        camera->add<vt::Camera>();
    }

    // Builds a vehicle 2 wide and 4 long with a renderer, which the out-of-view rule needs, and
    // two child wheels. No rigid body is added here.
    vt::SceneObject& vehicle(vt::Vec3 at, float speed = 0, bool heavy = false) {
        return engine.build([&]() -> vt::SceneObject& {
            vt::SceneObject& o = engine.createObject(heavy ? "truck" : "car");
            o.setTag("trafficCar");
            o.setPosition(at);
            o.add<vt::BoxCollider>().setSize({2, 2, 4});
            o.add<vt::Renderer>(engine.module<vt::RenderWorld>().meshes().find("box"), nullptr);
            auto& car = o.add<trafficCar>();
            car.speed = speed;
            car.wheelTurnSpeed = 45;
            for (const char* name : {"wheelFront", "wheelBack"}) car.wheelObjs.push_back(engine.createObject(name, &o));
            if (heavy) o.add<JustOneHeavyVechileOnScene>();
            return o;
        });
    }
    // Something with a rigid body and a solid box: the bike, or anything else that drives.
    vt::SceneObject& body(const char* tag, vt::Vec3 at) {
        // Made without the traffic behaviours, so the tag alone decides how a vehicle reacts to
        // it.
        vt::SceneObject& o = engine.createObject(std::string("body ") + tag);
        o.setTag(tag);
        o.setPosition(at);
        o.add<vt::RigidBody>();
        o.add<vt::BoxCollider>().setSize({1, 1, 2});
        return o;
    }
    // Turning the camera takes what lies ahead out of view without moving any vehicle.
    void lookBack() { camera->setEulerAngles({0, 180, 0}); }
    void lookAhead() { camera->setEulerAngles({0, 0, 0}); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.step(kFrame);
    }

    vt::Engine engine;
    vt::SceneObject* camera = nullptr;
};

TEST_F(TrafficTest, MovesAlongItsOwnAxisAndSpinsItsWheelsOnAFrozenBody) {
    vt::SceneObject& car = vehicle({0, 0, 50}, 12);
    car.setEulerAngles({0, 90, 0});  // its own z is the world's x
    frames(60);
    // 12 units per second for one second, all along the world's x; z stays at 50.
    EXPECT_NEAR(car.position().x, 12, 1e-3f);
    EXPECT_NEAR(car.position().z, 50, 1e-3f);
    const vt::RigidBody* rb = car.get<vt::RigidBody>();
    // vehicle() adds no body, so the one found here was added by trafficCar.
    ASSERT_NE(rb, nullptr);
    EXPECT_TRUE(rb->isFrozen(vt::Freeze::All));
    // Twice the turn speed: 90 degrees about the wheel's own x in one second.
    const auto& wheels = car.get<trafficCar>()->wheelObjs;
    for (const auto& wheel : wheels) EXPECT_TRUE(sameRotation(wheel->localRotation(), vt::eulerDegrees(90, 0, 0)));

    engine.time().timeScale = 0;
    frames(30);
    EXPECT_NEAR(car.position().x, 12, 1e-3f) << "paused";
}

TEST_F(TrafficTest, TwoVehiclesInOnePlaceBothVanishOnTheirFirstContact) {
    vt::Ref<vt::SceneObject> a = vehicle({0, 0, 60}, 8);
    vt::Ref<vt::SceneObject> b = vehicle({0, 0, 60}, 10);
    // 30 to the side with boxes 2 wide, so it touches neither of the others and shows that contact
    // is what removes them.
    vt::Ref<vt::SceneObject> apart = vehicle({30, 0, 60}, 10);
    frames(1);
    EXPECT_FALSE(a);
    EXPECT_FALSE(b);
    EXPECT_TRUE(apart);
}

TEST_F(TrafficTest, OnlyContactWithSomethingTaggedTrafficRemovesAVehicle) {
    struct Case {
        const char* tag;
        bool removed;
    };
    const Case cases[] = {
        {"trafficCar", true}, {"traffic", true}, {"heavytrafficTruck", true},
        {"Traffic", false},  // case-sensitive
        {"Player", false},   {"coin", false},    {"Untagged", false},
    };
    float x = 0;
    for (const Case& c : cases) {
        vt::Ref<vt::SceneObject> car = vehicle({x, 0, 60}, 0);
        // The vehicle's box covers z 58 to 62 and the body's 60 to 62, so they overlap from the
        // start.
        body(c.tag, {x, 0, 61});
        frames(2);
        EXPECT_EQ(!car, c.removed) << c.tag;
        // Each case gets its own place, 20 units on, because the bodies of earlier cases stay in
        // the scene.
        x += 20;
    }
}

TEST_F(TrafficTest, AVehicleHitByTheBikeStopsAndIsNotDestroyedByTheHit) {
    vt::Ref<vt::SceneObject> car = vehicle({0, 0, 40}, 10);
    // This box ends at z 38.5 and the vehicle's begins at 38. In one frame the vehicle moves on by
    // about 0.17, so they still overlap.
    body("Player", {0, 0, 37.5f});
    frames(1);
    ASSERT_TRUE(car);
    car->sendByName("StopCar");  // as the bike does after the crash
    const vt::Vec3 where = car->position();
    const vt::Quat wheel = car->get<trafficCar>()->wheelObjs[0]->localRotation();
    frames(60);
    ASSERT_TRUE(car);
    // Exact equality is right here: with the speed at 0 the position must not change at all over
    // the 60 frames.
    EXPECT_EQ(car->position(), where);
    EXPECT_TRUE(sameRotation(car->get<trafficCar>()->wheelObjs[0]->localRotation(), wheel));
    EXPECT_EQ(car->get<trafficCar>()->speed, 0);
    EXPECT_EQ(car->get<trafficCar>()->wheelTurnSpeed, 0);
}

TEST_F(TrafficTest, LeavingTheViewAheadOfTheBikeKeepsItAndBehindRemovesItASecondLater) {
    // The bike stands between the two vehicles, at 50, with one at 100 and the other at 20.
    playerBIKEControl::thisPosition = {0, 0, 50};
    vt::Ref<vt::SceneObject> ahead = vehicle({0, 0, 100});
    vt::Ref<vt::SceneObject> behind = vehicle({0, 0, 20});
    // Both must have been in view before turning the camera can count as leaving it.
    frames(2);
    lookBack();  // a change of view hides both
    frames(1);
    // With the frame before, 55 frames or about 0.92 s have passed since the turn; the next 8
    // bring it to 63, or 1.05 s.
    frames(54);
    EXPECT_TRUE(behind) << "still there just under a second later";
    frames(8);
    EXPECT_FALSE(behind) << "gone a second after it left the view";
    // Two more seconds rule out that the vehicle ahead is merely removed later.
    frames(120);
    EXPECT_TRUE(ahead);
}

TEST_F(TrafficTest, OnlyOneHeavyVehicleIsOnTheRoadAtATime) {
    playerBIKEControl::thisPosition = {0, 0, 10};
    vt::Ref<vt::SceneObject> first = vehicle({0, 0, 100}, 0, true);
    frames(1);
    EXPECT_TRUE(JustOneHeavyVechileOnScene::isHeavyVechileOnScene);

    vt::Ref<vt::SceneObject> second = vehicle({20, 0, 150}, 0, true);
    // An ordinary car lacks the heavy-vehicle behaviour, so the flag does not concern it.
    vt::Ref<vt::SceneObject> car = vehicle({-20, 0, 150});
    frames(1);
    EXPECT_FALSE(second) << "removed in its first frame";
    EXPECT_TRUE(first);
    EXPECT_TRUE(car);

    lookBack();  // out of view while still ahead of the bike: it stays, and so does the flag
    // 1.5 s is longer than the removal delay, so the truck would be gone by now if the rule
    // applied ahead of the bike too.
    frames(90);
    EXPECT_TRUE(first);
    EXPECT_TRUE(JustOneHeavyVechileOnScene::isHeavyVechileOnScene);

    lookAhead();
    // The truck has to come into view again, so that turning away once more is a new leaving,
    // judged by the bike's new position.
    frames(1);
    playerBIKEControl::thisPosition = {0, 0, 120};  // the bike has passed it
    lookBack();
    frames(1);
    // The flag falls in the frame the truck leaves the view, a second before the truck itself is
    // removed, so a new heavy vehicle need not wait for the removal.
    EXPECT_FALSE(JustOneHeavyVechileOnScene::isHeavyVechileOnScene) << "cleared as it leaves behind the bike";
    frames(61);
    EXPECT_FALSE(first);

    vt::Ref<vt::SceneObject> third = vehicle({0, 0, 300}, 0, true);
    frames(1);
    EXPECT_TRUE(third);
    EXPECT_TRUE(JustOneHeavyVechileOnScene::isHeavyVechileOnScene);
}

TEST_F(TrafficTest, AHeavyVehicleRemovedAheadOfTheBikeKeepsTheFlagForGood) {
    vt::Ref<vt::SceneObject> truck = vehicle({0, 0, 100}, 0, true);
    frames(1);
    // The contact removes the truck while it is still in view, so it never leaves the view behind
    // the bike, which is the event that cleared the flag in the previous test. The next truck is
    // then turned away in its first frame.
    body("traffic", {0, 0, 101});
    frames(1);
    EXPECT_FALSE(truck);
    vt::Ref<vt::SceneObject> next = vehicle({0, 0, 200}, 0, true);
    frames(1);
    EXPECT_FALSE(next);
    EXPECT_TRUE(JustOneHeavyVechileOnScene::isHeavyVechileOnScene);
}

// Adds the HUD and one close-call zone at the origin to the traffic fixture. Entering the zone
// feeds the nitrous gauge; leaving it may pay coins and show the message, and while that message
// is active no further award is given.
class CloseCallTest : public TrafficTest {
protected:
    CloseCallTest() {
        NitrousIndicator::resetProcessState();
        UIControl::resetProcessState();
        engine.build([&] {
            vt::SceneObject& hud = engine.createObject("HUD");
            ui = &hud.add<UIControl>();
            vt::SceneObject& message = engine.createObject("message", &hud);
            // The message must start hidden, because a visible one blocks the award.
            message.setActive(false);
            ui->messageParent = message;
            ui->coinMessageText = message.add<vt::Text3D>();
            vt::SceneObject& gauge = engine.createObject("gauge", &hud);
            gauge_ = &gauge.add<NitrousIndicator>();
            gauge_->countDown = gauge.add<vt::Text3D>();
        });
        vt::SceneObject& zoneObject = engine.createObject("closeCall");
        auto& box = zoneObject.add<vt::BoxCollider>();
        box.setTrigger(true);
        // The zone reaches 2 units to each side and the bike is 2 long, so a bike centred more
        // than 3 from the origin along the road is outside.
        box.setSize({4, 4, 4});
        zone = &zoneObject.add<CloseCall>();
        bike = &body("Player", {0, 0, -500});
        frames(1);
    }
    // Enters the zone at the origin, then jumps straight out to `leaveAt`.
    void passThrough(vt::Vec3 leaveAt, vt::SceneObject* who = nullptr) {
        // With no object given, the bike makes the pass.
        vt::SceneObject& o = who ? *who : *bike;
        o.setPosition({0, 0, 0});
        frames(1);
        o.setPosition(leaveAt);
        // The exit is noticed in this frame, so leaveAt is the place the distance is measured to.
        // The later jump to -500 starts outside the zone and only parks the object for its next
        // entry.
        frames(1);
        o.setPosition({0, 0, -500});
        frames(1);
    }
    bool messageShowing() const { return ui->messageParent->activeSelf(); }
    // Stands in for the message going away by itself, so a test can make the next pass eligible
    // for an award at once.
    void hideMessage() { ui->messageParent->setActive(false); }

    UIControl* ui = nullptr;
    NitrousIndicator* gauge_ = nullptr;
    CloseCall* zone = nullptr;
    vt::SceneObject* bike = nullptr;
};

TEST_F(CloseCallTest, EnteringAddsOneUnitOfNitrousBelowAHundred) {
    struct Case {
        float before, after;
        const char* shown;
    };
    // The limit is tested before the unit is added, so 99.5 still goes up to 100.5, while 100 and
    // 150 stay. The display shows whole numbers padded to three digits, and 100.5 reads as "100".
    const Case cases[] = {{0, 1, "001"}, {42, 43, "043"}, {99.5f, 100.5f, "100"}, {100, 100, "100"}, {150, 150, "150"}};
    for (const Case& c : cases) {
        NitrousIndicator::NitrousCount = c.before;
        // A text the gauge would not write itself, so a missing refresh shows up.
        gauge_->countDown->text = "stale";
        bike->setPosition({0, 0, 0});
        frames(1);
        EXPECT_FLOAT_EQ(NitrousIndicator::NitrousCount, c.after) << c.before;
        EXPECT_EQ(gauge_->countDown->text, c.shown) << "the display is refreshed even when nothing was added";
        EXPECT_EQ(zone->entrancePoint, vt::Vec3(0));
        bike->setPosition({0, 0, -500});
        frames(1);
    }
}

TEST_F(CloseCallTest, PassingOverMoreThanTwentyUnitsPaysTenCoins) {
    struct Case {
        vt::Vec3 leaveAt;
        int paid;
    };
    const Case cases[] = {
        {{0, 0, 20}, 0},      // exactly 20 pays nothing
        {{12, 0, 16}, 0},     // 20 across the road and along it
        {{0, 0, 20.5f}, 10},  // any further pays
        {{0, 0, -25}, 10},    // backwards counts too: only the distance matters
        {{0, 0, 5}, 0},
    };
    for (const Case& c : cases) {
        // The coins add up over the cases, so each one is judged by its difference.
        const int before = GamePlayController::collectedCoinsCounts;
        passThrough(c.leaveAt);
        EXPECT_EQ(GamePlayController::collectedCoinsCounts - before, c.paid)
            << c.leaveAt.x << "," << c.leaveAt.y << "," << c.leaveAt.z;
        EXPECT_EQ(messageShowing(), c.paid > 0);
        if (c.paid) {
            EXPECT_EQ(ui->coinMessageText->text, "+ 10");
        }
        // A message left showing would suppress the award of a later paying case.
        hideMessage();
    }
}

TEST_F(CloseCallTest, NoAwardWhileThePreviousMessageShowsAndNothingForOtherColliders) {
    // 30 units are over the limit, so each pass in this test would pay if nothing held the award
    // back.
    passThrough({0, 0, 30});
    EXPECT_EQ(GamePlayController::collectedCoinsCounts, 10);
    passThrough({0, 0, 30});
    EXPECT_EQ(GamePlayController::collectedCoinsCounts, 10) << "the message is still showing";
    hideMessage();
    passThrough({0, 0, 30});
    EXPECT_EQ(GamePlayController::collectedCoinsCounts, 20);
    hideMessage();

    // 50 is below the limit of 100, so a unit added by another collider would be visible.
    NitrousIndicator::NitrousCount = 50;
    for (const char* tag : {"trafficCar", "coin", "player"}) {
        vt::SceneObject& other = body(tag, {0, 0, -500});
        passThrough({0, 0, 30}, &other);
        engine.destroy(other);
        frames(1);
    }
    EXPECT_EQ(GamePlayController::collectedCoinsCounts, 20);
    EXPECT_FLOAT_EQ(NitrousIndicator::NitrousCount, 50);
    // The message was hidden before the loop, so it would be showing now had one of these passes
    // paid.
    EXPECT_FALSE(messageShowing());
}

}  // namespace
}  // namespace velotrax
