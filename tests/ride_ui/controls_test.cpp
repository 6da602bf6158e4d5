// The HUD's controls: brake and nitrous flags only while their button or a key is held, the
// camera-view button and key, and the speedometer needle.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/physics/rigid_body.h"
#include "platform/ui/button.h"
#include "platform/ui/sprite.h"
#include "platform/ui/text3d.h"
#include "platform/ui/ui_root.h"
#include "ride/BIKECamera.h"
#include "ride/playerBIKEControl.h"
#include "ride_ui/BrakeControl.h"
#include "ride_ui/CameraViewControl.h"
#include "ride_ui/NitrousControl.h"
#include "ride_ui/NitrousIndicator.h"
#include "ride_ui/SpeedoMeter.h"
#include "ride_ui/UIControl.h"

namespace velotrax {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Each test gets its own engine with a HUD, a nitrous gauge and two hold buttons standing well
// apart. A test feeds the input module, steps a frame, then reads the flags the controls publish.
// Those flags are statics, so they outlive an engine.
class Controls : public ::testing::Test {
protected:
    Controls() {
        // Tests in one binary share these statics. They are reset before the scene is built, so
        // that no component starts from the state the previous test left.
        UIControl::resetProcessState();
        NitrousIndicator::resetProcessState();
        BIKECamera::resetProcessState();
        playerBIKEControl::resetProcessState();
        engine.module<vt::UiRoot>();
        engine.build([&] {
            vt::SceneObject& hudObj = engine.createObject("HUD");
            hud = &hudObj.add<UIControl>();
            vt::SceneObject& gaugeObj = engine.createObject("NitrousGauge", &hudObj);
            gauge = &gaugeObj.add<NitrousIndicator>();
            gauge->countDown = gaugeObj.add<vt::Text3D>("");
            brake = &holdButton("btn_brake", {100, 100}).add<BrakeControl>();
            nitrous = &holdButton("btn_nitrous", {500, 100}).add<NitrousControl>();
        });
        engine.step(kFrame);
    }
    // Returns the object so that the caller can add the control under test beside the HoldButton.
    // Centres need more than 120 units between them to keep the sprites from overlapping; the
    // brake at x 100 and nitrous at x 500 are 400 apart.
    vt::SceneObject& holdButton(const char* name, vt::Vec2 centre) {
        vt::SceneObject& o = engine.createObject(name);
        o.setPosition({centre, 0});
        o.add<vt::Sprite>().size = {120, 120};
        o.add<vt::HoldButton>();
        return o;
    }
    void frame() { engine.step(kFrame); }
    vt::Engine engine;
    // Fetched from the engine during member initialisation, so it has to stay declared after
    // engine.
    vt::Input& input = engine.module<vt::Input>();
    UIControl* hud = nullptr;
    NitrousIndicator* gauge = nullptr;
    BrakeControl* brake = nullptr;
    NitrousControl* nitrous = nullptr;
};

TEST_F(Controls, TheBrakeIsOnOnlyWhileItsButtonOrAKeyIsHeld) {
    struct Step {
        const char* what;
        std::function<void(vt::Input&)> feed;
        bool on;
    };
    // The steps build on each other, because whatever is held carries over to the next row. Down
    // and S are both held when Down is let go, so the flag staying on there shows that one
    // remaining key is enough. The order of the rows therefore matters.
    const Step steps[] = {
        {"nothing held", [](vt::Input&) {}, false},
        {"button pressed", [](vt::Input& i) { i.pressPointer({100, 100}); }, true},
        {"button still held", [](vt::Input&) {}, true},
        {"slid off the button", [](vt::Input& i) { i.movePointer({300, 600}); }, false},
        {"released", [](vt::Input& i) { i.releasePointer({300, 600}); }, false},
        {"Down arrow", [](vt::Input& i) { i.pressKey(vt::Key::Down); }, true},
        {"Down and S", [](vt::Input& i) { i.pressKey(vt::Key::S); }, true},
        {"Down let go, S still held", [](vt::Input& i) { i.releaseKey(vt::Key::Down); }, true},
        {"S let go", [](vt::Input& i) { i.releaseKey(vt::Key::S); }, false},
        {"a nitrous key is not a brake key", [](vt::Input& i) { i.pressKey(vt::Key::W); }, false},
    };
    for (const Step& s : steps) {
        s.feed(input);
        frame();
        EXPECT_EQ(UIControl::isBrakesOn, s.on) << s.what;
    }
}

TEST_F(Controls, DisablingAHeldBrakeLetsGoOfIt) {
    input.pressKey(vt::Key::S);
    frame();
    ASSERT_TRUE(UIControl::isBrakesOn);
    brake->object().setActive(false);
    // Checked without stepping a frame, so the flag has to drop inside the setActive call itself.
    EXPECT_FALSE(UIControl::isBrakesOn);
}

TEST_F(Controls, NitrousBurnsWhileHeldAndARunOutReserveWaitsForTheNextPress) {
    NitrousIndicator::NitrousCount = 50;
    // With a burn rate of 0 the reserve changes only where a step writes it, which keeps the
    // switching rules apart from the consumption.
    gauge->nitrousDecrementSpeed = 0;
    struct Step {
        const char* what;
        std::function<void(vt::Input&)> feed;
        bool on;
    };
    // A cumulative sequence as well. W is held from its first press through the drop to 1, which
    // already counts as run out, and through the refill to 30. Only letting go and pressing again
    // turns nitrous back on, so a full reserve plus a held key is not enough.
    const Step steps[] = {
        {"nothing held", [](vt::Input&) {}, false},
        {"Space", [](vt::Input& i) { i.pressKey(vt::Key::Space); }, true},
        {"Space let go", [](vt::Input& i) { i.releaseKey(vt::Key::Space); }, false},
        {"Up arrow", [](vt::Input& i) { i.pressKey(vt::Key::Up); }, true},
        {"Up let go", [](vt::Input& i) { i.releaseKey(vt::Key::Up); }, false},
        {"button", [](vt::Input& i) { i.pressPointer({500, 100}); }, true},
        {"button released", [](vt::Input& i) { i.releasePointer({500, 100}); }, false},
        {"W", [](vt::Input& i) { i.pressKey(vt::Key::W); }, true},
        {"reserve runs out while W is held", [](vt::Input&) { NitrousIndicator::NitrousCount = 1; }, false},
        {"still held: it does not switch itself back on", [](vt::Input&) {}, false},
        {"refilled, still held", [](vt::Input&) { NitrousIndicator::NitrousCount = 30; }, false},
        {"W let go", [](vt::Input& i) { i.releaseKey(vt::Key::W); }, false},
        {"W again", [](vt::Input& i) { i.pressKey(vt::Key::W); }, true},
    };
    for (const Step& s : steps) {
        s.feed(input);
        frame();
        frame();  // the gauge may run before the control within a frame
        EXPECT_EQ(gauge->isNitrousOn, s.on) << s.what;
        // The bike's speed factor has to follow the gauge both ways: 1.8 while burning, and back
        // to exactly 1 when it stops for whatever reason, including an empty reserve.
        EXPECT_EQ(playerBIKEControl::isDoubleSpeed, s.on ? 1.8f : 1.0f) << s.what;
    }
    EXPECT_EQ(NitrousIndicator::NitrousCount, 30.0f) << "nothing burnt at rate 0";
}

TEST_F(Controls, TheCameraButtonAndTheCKeyStepTheView) {
    vt::SceneObject& cameraObj = engine.createObject("Main Camera");
    auto& camera = cameraObj.add<BIKECamera>();
    camera.thisTransform = cameraObj;
    camera.targetTrans = engine.createObject("Bike");
    // Offsets and rotations are parallel lists with one entry per view. Their length of 3 is the
    // modulus in the checks below.
    camera.OffectTypes = {{0, 5, -10}, {0, 2, -4}, {0, 8, -14}};
    camera.camRotations = {{10, 0, 0}, {5, 0, 0}, {20, 0, 0}};
    vt::SceneObject& button = holdButton("btn_camera", {300, 900});
    button.add<CameraViewControl>();
    frame();
    ASSERT_EQ(BIKECamera::Static.get(), &camera);
    // The starting view is read rather than assumed, and the modulo covers the wrap: from view 2,
    // a click gives 0 and the key gives 1.
    const int start = camera.camIndex;

    input.pressPointer({300, 900});
    frame();
    input.releasePointer({300, 900});
    frame();
    EXPECT_EQ(camera.camIndex, (start + 1) % 3) << "a click";

    input.pressKey(vt::Key::C);
    frame();
    frame();  // held: one step per press
    EXPECT_EQ(camera.camIndex, (start + 2) % 3) << "the C key";
    input.releaseKey(vt::Key::C);
    frame();
    EXPECT_EQ(camera.camIndex, (start + 2) % 3);
}

TEST_F(Controls, TheNeedleFollowsTheBikesSpeedSmoothlyAndShowsBraking) {
    vt::SceneObject& needle = engine.createObject("Needle");
    vt::SceneObject& brakeMark = engine.createObject("BrakeMark");
    hud->speedoMeterNeedle = needle;
    // The first angle is rest and the second is top speed, so the needle turns 180 degrees
    // clockwise over the range.
    hud->needleRotations = {90, -90};
    auto& meter = engine.createObject("Speedometer").add<SpeedoMeter>();
    meter.topSpeed = 30;
    meter.brakeMark = brakeMark;
    // Euler angles may come back as 270 where -90 is meant. The remainder folds them into -180 to
    // 180, so they compare directly with the dial's angles.
    const auto angle = [&] { return std::remainder(needle.localEulerAngles().z, 360.0f); };

    frame();
    EXPECT_NEAR(angle(), 90, 1e-3) << "no bike yet: at rest";

    vt::SceneObject& bike = engine.createObject("Bike");
    auto& body = bike.add<vt::RigidBody>();
    hud->playerRigidBody = body;
    // The expected angle is 90 - 180 * speed / topSpeed, with the ratio held at 1. For 15 of 30
    // that gives 0, for 7.5 it gives 45, and 45 stops at -90. Index 1 stands for braking and shows
    // the mark.
    struct Case {
        float speed;
        int index;
        float angle;
        bool mark;
    };
    // Riding, braking, beyond the top speed, and the crash's sudden stop.
    const Case cases[] = {{15, 0, 0, false}, {7.5f, 1, 45, true}, {45, 0, -90, false}, {0, 0, 90, false}};
    float last = angle();
    for (const Case& c : cases) {
        body.setVelocity({0, 0, c.speed});
        hud->neddleIndex = c.index;  // as the bike's frame leaves it
        frame();
        EXPECT_EQ(brakeMark.activeSelf(), c.mark) << c.speed;
        // The index is back at 0 after every frame, even when it was set to 1, which is why the
        // loop below sets it again before each step.
        EXPECT_EQ(hud->neddleIndex, 0) << c.speed;
        // One frame moves the needle part of the way, not all of it.
        const float first = angle();
        // Neighbouring cases have targets at least 45 degrees apart, so a needle that ignored the
        // new speed, or jumped straight to it, would fail one of these two bounds.
        EXPECT_GT(std::abs(first - last), 0.5f) << c.speed;
        EXPECT_GT(std::abs(c.angle - first), 0.5f) << c.speed;
        std::vector<float> path{first};
        for (int i = 0; i < 90; ++i) {
            hud->neddleIndex = c.index;
            frame();
            path.push_back(angle());
        }
        EXPECT_NEAR(path.back(), c.angle, 0.05f) << c.speed;
        // Steadily on: never past the target, never outside the dial's two angles.
        for (std::size_t i = 1; i < path.size(); ++i) {
            // The distance to the target may never grow from one frame to the next, which rules
            // out overshoot and swinging; the small allowance is for float rounding.
            EXPECT_LE(std::abs(c.angle - path[i]), std::abs(c.angle - path[i - 1]) + 1e-4f) << c.speed;
            EXPECT_LE(std::abs(path[i]), 90 + 1e-3f) << c.speed;
        }
        last = path.back();
    }
    // Paused, the needle stands.
    body.setVelocity({0, 0, 30});
    // The last case left the needle near 90 while the speed of 30 now asks for -90, so any
    // movement during the pause would show.
    engine.time().timeScale = 0;
    frame();
    const float paused = angle();
    frame();
    frame();
    EXPECT_FLOAT_EQ(angle(), paused);
}

}  // namespace
}  // namespace velotrax
