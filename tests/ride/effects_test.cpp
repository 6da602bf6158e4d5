// The stand-alone effects: the growing, spinning glow; the ball thrown at a tapped point, its
// first hit and its respawn; the tilt on the up-arrow key.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/render/render_world.h"
#include "platform/render/renderer.h"
#include "platform/tween/tween_system.h"
#include "ride/FxParticle.h"
#include "ride/moveTopoint.h"
#include "ride/test.h"

namespace velotrax {
namespace {

// Tolerances in time below are given in multiples of this step.
constexpr float kFrame = 1.0f / 60.0f;

// Collects log lines while alive.
struct LogLines {
    // While this object lives, lines go to the vector and not to stderr. The sink gets a view, so
    // the text is copied into a string that lasts beyond the call.
    LogLines() {
        vt::setLogToStderr(false);
        id = vt::addLogSink([this](vt::LogLevel, std::string_view l) { lines.emplace_back(l); });
    }
    // The sink holds a pointer to this object and has to be removed before the vector goes away.
    ~LogLines() {
        vt::removeLogSink(id);
        vt::setLogToStderr(true);
    }
    // Counts the lines that contain the text, not how often it occurs in them, so a line holding
    // it twice counts once.
    int count(std::string_view part) const {
        return int(std::count_if(lines.begin(), lines.end(),
                                 [&](auto& l) { return l.find(part) != std::string::npos; }));
    }
    int id;
    std::vector<std::string> lines;
};

// The inverse of a times b is the turn that leads from a to b, so equal rotations give 0 whatever
// axis they are about.
float angleBetween(vt::Quat a, vt::Quat b) { return glm::degrees(glm::angle(glm::inverse(a) * b)); }

class Effects : public ::testing::Test {
protected:
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.step(kFrame);
    }
    vt::Engine engine;
};

TEST_F(Effects, TheGlowSpinsAtFiftyDegreesASecondAndBothGrowOnceWhenStarted) {
    FxParticle* fx = nullptr;
    vt::SceneObject *glow = nullptr, *popup = nullptr;
    // The two references are assigned in the same build call that adds the component, so they are
    // in place before the first frame.
    engine.build([&] {
        vt::SceneObject& root = engine.createObject("Fx");
        glow = &engine.createObject("Glow", &root);
        popup = &engine.createObject("Popup", &root);
        glow->setLocalScale(vt::Vec3(0.1f));
        popup->setLocalScale(vt::Vec3(0.5f));
        fx = &root.add<FxParticle>();
        fx->fxEffect = *glow;
        fx->endPopup = *popup;
    });
    EXPECT_EQ(fx->fxSpeed, 50.0f);

    float popupPeak = 0;
    for (int i = 1; i <= 60; ++i) {
        frames(1);
        // The peak is recorded frame by frame because the popup passes 1 and comes back; its final
        // scale alone would not show the overshoot.
        popupPeak = std::max(popupPeak, popup->localScale().x);
        // A turn of -50 degrees per second about its own z axis.
        const vt::Quat expected = vt::eulerDegrees(0, 0, -50.0f * kFrame * float(i));
        // Compared with the total turn since the start, -50 degrees after 60 frames, so an error
        // that builds up from frame to frame is caught too.
        ASSERT_LT(angleBetween(glow->localRotation(), expected), 0.01f) << "frame " << i;
    }
    EXPECT_GT(popupPeak, 1.0f) << "the popup overshoots a little";
    EXPECT_EQ(popup->localScale(), vt::Vec3(1)) << "and settles at unit scale";
    EXPECT_GT(glow->localScale().x, 0.5f);
    EXPECT_LT(glow->localScale().x, 1.0f) << "the glow is still growing after a second";
    // With the 60 frames before, this makes 181, one past three seconds, and by then the glow must
    // have reached its full size exactly.
    frames(2 * 60 + 1);
    EXPECT_EQ(glow->localScale(), vt::Vec3(1));

    // Switched off and on again: no second grow, the spin goes on.
    glow->setLocalScale(vt::Vec3(0.3f));
    // The scale of 0.3 set just before is a marker: a grow started again by the enabling would
    // move it within the next second.
    fx->setEnabled(false);
    fx->setEnabled(true);
    const vt::Quat before = glow->localRotation();
    frames(60);
    EXPECT_EQ(glow->localScale(), vt::Vec3(0.3f));
    EXPECT_NEAR(angleBetween(before, glow->localRotation()), 50.0f, 0.05f);
}

// A probe for what the tilt sends to its object at the end.
struct StateChangeProbe : vt::Behaviour {
    // Registers the method under its name, so that a message sent by name to the object can reach
    // it.
    StateChangeProbe() { expose("StateChange", &StateChangeProbe::StateChange); }
    // Keeping the time of each call lets the test check both how many there were and when they
    // came.
    void StateChange() { times.push_back(engine().time().gameTime); }
    std::vector<double> times;
};

TEST_F(Effects, EachUpPressTiltsForwardOnceAndThenBack) {
    vt::SceneObject* gb = nullptr;
    StateChangeProbe* probe = nullptr;
    engine.build([&] {
        gb = &engine.createObject("Gb");
        probe = &gb->add<StateChangeProbe>();
        // The tilting component sits on another object and acts on gb, which is also where the
        // probe waits for the message.
        engine.createObject("Tilter").add<test>().gb = *gb;
    });
    frames(1);
    vt::Input& input = engine.module<vt::Input>();

    for (int press = 1; press <= 2; ++press) {
        SCOPED_TRACE(press);
        input.pressKey(vt::Key::Up);
        // Released before a frame has run: the press must still be noticed in the next one, and it
        // must not repeat.
        input.releaseKey(vt::Key::Up);
        const double start = engine.time().gameTime;
        float deepest = 0;
        double deepestAt = 0;
        // The tilt takes one second, half forward and half back. 75 frames are 1.25 s, which
        // leaves time for a late or doubled message to show.
        for (int i = 0; i < 75; ++i) {
            frames(1);
            const vt::Vec3 e = gb->eulerAngles();
            // A forward tilt is a negative turn about x and may read as 330 for -30, so both forms
            // are brought to +30. A backward tilt comes out negative and is not recorded.
            const float forward = e.x > 180 ? 360 - e.x : -e.x;  // degrees tipped forward (-x)
            // Strictly greater, so deepestAt keeps the first moment of the greatest tilt.
            if (forward > deepest) {
                deepest = forward;
                deepestAt = engine.time().gameTime - start;
            }
        }
        EXPECT_NEAR(deepest, 30.0f, 1e-3f);
        // A frame and a half of slack, because the press falls between frames and the turning
        // point is seen at a frame's end.
        EXPECT_NEAR(deepestAt, 0.5, 1.5 * kFrame);
        EXPECT_LT(angleBetween(gb->rotation(), vt::Quat(1, 0, 0, 0)), 1e-3f) << "level again";
        // The list runs on over both presses: one entry after the first, two after the second.
        ASSERT_EQ(probe->times.size(), std::size_t(press)) << "one StateChange per press";
        EXPECT_NEAR(probe->times.back() - start, 1.0, 1.5 * kFrame);
    }
    frames(120);
    EXPECT_EQ(probe->times.size(), 2u) << "nothing without a press";
}

// A ball in front of a camera at the origin that looks along +z; a wall 20 ahead.
class Ball : public Effects {
protected:
    Ball() {
        vt::SceneObject& cam = engine.createObject("Main Camera");
        cam.setTag(vt::Camera::kMainTag);
        cam.add<vt::Camera>();
        startMarker = &engine.createObject("StartMarker");
        startMarker->setPosition({0, -1, 5});
        vt::SceneObject& endMarker = engine.createObject("EndMarker");
        endMarker.setPosition({0, -1, 15});  // 10 apart
        spark = &engine.templates().add("Spark",
                                        [](vt::Engine& e) -> vt::SceneObject& { return e.createObject("Spark"); });
        // The lambda runs again for a respawn, long after this constructor has returned. endMarker
        // is a reference to an object in the engine, so capturing it by reference still holds
        // then.
        ballTemplate = &engine.templates().add("Ball", [this, &endMarker](vt::Engine& e) -> vt::SceneObject& {
            vt::SceneObject& b = e.createObject("Ball");
            b.setPosition({0, -1, 5});
            // A turned template makes the respawn test meaningful: the fresh ball must have no
            // rotation although its template sets 45 degrees.
            b.setEulerAngles({0, 45, 0});
            b.add<vt::RigidBody>();
            b.add<vt::BoxCollider>().setSize(vt::Vec3(0.5f));
            b.add<vt::Renderer>(e.module<vt::RenderWorld>().meshes().find("box"), nullptr);
            auto& m = b.add<moveTopoint>();
            m.startMarker = *startMarker;
            m.endMarker = endMarker;
            // The markers are 10 apart, and 10 / 40 is 0.25 s.
            m.speed = 40;  // the whole throw in a quarter of a second
            m.effect = spark;
            return b;
        });
        // Made from the template and not built directly, because a ball without a template is not
        // replaced when it goes.
        engine.instantiate(*ballTemplate);
        frames(1);
    }
    vt::SceneObject& box(std::string name, vt::Vec3 at, vt::Vec3 size) {
        vt::SceneObject& o = engine.createObject(std::move(name));
        o.setPosition(at);
        o.add<vt::BoxCollider>().setSize(size);
        // The body lets a test read from the box's velocity whether a hit pushed it.
        o.add<vt::RigidBody>();
        return o;
    }
    // The live balls (a respawn replaces one).
    std::vector<vt::SceneObject*> balls() const {
        std::vector<vt::SceneObject*> out;
        for (auto& o : engine.objects())
            if (o && !o->isBeingDestroyed() && o->get<moveTopoint>()) out.push_back(o.get());
        return out;
    }
    // Looked up anew at each call, so it finds the new ball after a respawn. With no ball left,
    // at() throws instead of reading past the end.
    vt::SceneObject& ball() const { return *balls().at(0); }
    moveTopoint& thrower() const { return *ball().get<moveTopoint>(); }
    int sparks() const {
        // Recognised by the template they came from and not by name; those already being destroyed
        // are left out.
        return int(std::count_if(engine.objects().begin(), engine.objects().end(),
                                 [&](auto& o) { return o && !o->isBeingDestroyed() && o->sourceTemplate() == spark; }));
    }
    void tap(vt::Vec2 at) {
        // Pressed and released without a frame between, so the next frame must still notice the
        // tap.
        engine.module<vt::Input>().pressPointer(at);
        engine.module<vt::Input>().releasePointer(at);
    }
    static constexpr vt::Vec2 kCentre{320, 568};  // the middle of the 640 x 1136 screen

    vt::SceneObject* startMarker = nullptr;
    const vt::Template* spark = nullptr;
    const vt::Template* ballTemplate = nullptr;
};

TEST_F(Ball, ATapThatHitsNothingWithinAHundredLeavesTheBall) {
    // Its near face is at 149.5, beyond the reach of 100.
    box("FarWall", {0, 0, 150}, {40, 40, 1});  // on the line of the tap, but too far
    const vt::Vec3 rest = ball().position();
    tap(kCentre);
    frames(20);
    EXPECT_FALSE(thrower().canUpdate);
    EXPECT_EQ(ball().position(), rest);
}

TEST_F(Ball, ThrownAtTheTappedPointItsFirstHitPushesAndSparksThenItIgnoresHitsUntilTheNextTap) {
    LogLines log;
    vt::SceneObject& wall = box("Wall", {0, 0, 20}, {4, 4, 1});
    // Half a second is already twice the 0.25 s of a throw, so the ball covers the whole way in
    // the first frame after the tap.
    frames(30);  // late: the pace counts from the ball's start, so the throw lands at once
    tap(kCentre);
    frames(1);
    ASSERT_TRUE(thrower().canUpdate);
    // The wall is centred at 20 and is 1 thick, so the tap meets its near face at 19.5.
    EXPECT_NEAR(glm::distance(thrower().hitPos, vt::Vec3(0, 0, 19.5f)), 0.0f, 1e-3f);
    EXPECT_NEAR(glm::distance(ball().position(), thrower().hitPos), 0.0f, 1e-4f);

    frames(1);  // the physics step finds the contact
    EXPECT_EQ(log.count("Collision name Wall"), 1);
    EXPECT_FALSE(thrower().canUpdate);
    EXPECT_EQ(sparks(), 1);
    // The velocity is read one frame after the contact, when the push has taken effect.
    frames(1);
    const vt::Vec3 push = wall.get<vt::RigidBody>()->velocity();
    ASSERT_GT(glm::length(push), 0.0f) << "the wall was pushed";
    // The direction is compared with the ball's own axis and not with its line of flight.
    EXPECT_NEAR(glm::dot(glm::normalize(push), ball().forward()), 1.0f, 1e-5f) << "along the ball's forward axis";
    frames(18);  // 0.3 s after the hit
    EXPECT_EQ(sparks(), 0);

    // Another hit before a new tap: nothing.
    vt::SceneObject& second = box("Second", ball().position(), {1, 1, 1});
    frames(3);
    EXPECT_EQ(log.count("Collision name"), 1);
    EXPECT_EQ(second.get<vt::RigidBody>()->velocity(), vt::Vec3(0));
    EXPECT_EQ(sparks(), 0);

    // After the next tap a hit counts again.
    tap(kCentre);
    frames(1);
    box("Third", ball().position(), {1, 1, 1});
    frames(2);
    EXPECT_EQ(log.count("Collision name Third"), 1);
}

TEST_F(Ball, OutOfSightItIsReplacedByAFreshBallAtItsFirstPlace) {
    LogLines log;
    vt::SceneObject* old = &ball();
    // Set directly, since a tap can't pick a point behind the camera.
    thrower().canUpdate = true;
    thrower().hitPos = {0, 0, -40};  // behind the camera
    frames(3);
    ASSERT_EQ(balls().size(), 1u);
    vt::SceneObject& fresh = ball();
    // The old pointer is compared as an address and not dereferenced, as its ball may be gone.
    EXPECT_NE(&fresh, old);
    EXPECT_EQ(fresh.position(), (vt::Vec3{0, -1, 5}));
    EXPECT_EQ(fresh.rotation(), vt::Quat(1, 0, 0, 0)) << "with no rotation";
    EXPECT_FALSE(fresh.get<moveTopoint>()->canUpdate);
    EXPECT_EQ(fresh.get<moveTopoint>()->i, 0);
    EXPECT_EQ(log.count(" destroyed BALLLLLLL  "), 1);
    EXPECT_EQ(log.count("Created for time 0"), 1);

    // A ball built in the scene, not from a template: it goes, with a line saying none replaces it.
    vt::SceneObject& loose = engine.createObject("Loose");
    // In view for one frame first, then moved behind the camera, so that it goes out of sight as
    // the thrown ball did.
    loose.setPosition({0, 0, 10});
    loose.add<vt::Renderer>(engine.module<vt::RenderWorld>().meshes().find("box"), nullptr);
    loose.add<moveTopoint>();
    frames(1);
    loose.setPosition({0, 0, -40});
    frames(2);
    EXPECT_EQ(balls().size(), 1u);
    EXPECT_EQ(log.count("came from no template"), 1);
}

}  // namespace
}  // namespace velotrax
