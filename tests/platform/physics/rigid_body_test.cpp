// Rigid bodies: velocity integration in scaled time, frozen axes, pushes, and pose writes.
#include <cmath>

#include "physics_fixture.h"
#include "platform/core/log.h"

namespace vt::test {
namespace {

class RigidBodies : public PhysicsScene {};

// Compares component by component with a tolerance, because repeated steps add up float rounding.
// EXPECT rather than ASSERT lets all three components report in one run, each tagged with `what`.
void expectNear(Vec3 actual, Vec3 expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4) << what;
}

// One body goes through a series of time scales, so each expected position builds on the one
// before. At scale 1, 0.2 s of (1, -2, 3) gives (0.2, -0.4, 0.6); at scale 0.5 the same ten steps
// add only 0.1 s of motion, giving (0.3, -0.6, 0.9).
TEST_F(RigidBodies, MoveByVelocityTimesScaledFrameTime) {
    SceneObject& o = engine.createObject("bike");
    RigidBody& rb = o.add<RigidBody>();
    rb.setVelocity({1, -2, 3});
    step(10);  // 0.2 s
    expectNear(o.position(), {0.2f, -0.4f, 0.6f}, "time scale 1");

    engine.time().timeScale = 0.5f;
    step(10);
    expectNear(o.position(), {0.3f, -0.6f, 0.9f}, "time scale 0.5");

    engine.time().timeScale = 0;
    // Pushed while time stands still: the acceleration must neither act nor be dropped during the
    // next ten steps. It then acts for a single 0.02 s step, 100 * 0.02 = 2, which takes x from 1
    // to 3. Had the frozen steps piled it up, x would end far higher.
    rb.addForce({100, 0, 0}, ForceMode::Acceleration);
    step(10);
    expectNear(o.position(), {0.3f, -0.6f, 0.9f}, "time scale 0: frozen");
    expectNear(rb.velocity(), {1, -2, 3}, "a push waits for a step that has time");
    engine.time().timeScale = 1;
    step(1);
    expectNear(rb.velocity(), {3, -2, 3}, "the waiting push acts on the next step");

    // A body on a moving parent moves in the world on top of its parent's motion.
    SceneObject& carrier = engine.createObject("carrier");
    carrier.setPosition({10, 0, 0});
    o.setParent(&carrier);
    carrier.setPosition({20, 0, 0});
    // Read after the carrier has moved, so the parent's shift is already included and the
    // following step can add only the body's own 0.02 along z.
    const Vec3 before = o.position();
    rb.setVelocity({0, 0, 1});
    step(1);
    expectNear(o.position(), before + Vec3(0, 0, kDt), "child body");
}

TEST_F(RigidBodies, FrozenAxesHoldAgainstIntegrationOnly) {
    struct Case {
        const char* what;
        Freeze freeze;
        Vec3 moved;  // after 1 s at velocity (1, 1, 1)
    };
    // Fifty steps of 0.02 s make 1 s, so each free axis moves by exactly 1 and each frozen one by
    // 0.
    const Case cases[] = {
        {"none", Freeze::None, {1, 1, 1}},
        {"x", Freeze::PositionX, {0, 1, 1}},
        {"y", Freeze::PositionY, {1, 0, 1}},
        {"z", Freeze::PositionZ, {1, 1, 0}},
        {"x and z", Freeze::PositionX | Freeze::PositionZ, {0, 1, 0}},
        {"all positions", Freeze::Position, {0, 0, 0}},
        {"rotations only", Freeze::Rotation, {1, 1, 1}},
    };
    for (const Case& c : cases) {
        // A fresh engine per case keeps bodies and elapsed time of one case out of the next.
        Engine local;
        RigidBody& rb = local.createObject("o").add<RigidBody>();
        rb.setFreeze(c.freeze);
        rb.setVelocity({1, 1, 1});
        for (int i = 0; i < 50; ++i) local.step(kDt);
        expectNear(rb.position(), c.moved, c.what);
        // Freezing masks the motion and not the velocity: the stored value stays (1, 1, 1) even on
        // the axes that did not move.
        expectNear(rb.velocity(), {1, 1, 1}, std::string(c.what) + ": the stored velocity is kept");
        // Writes still move a frozen body.
        rb.setPosition({5, 6, 7});
        expectNear(rb.object().position(), {5, 6, 7}, c.what);
    }

    struct Turn {
        const char* what;
        Freeze freeze;
        Vec3 spin;  // radians per second
        bool turns;
    };
    // The spin is 1 radian per second about one axis, so only the freeze flag of that same axis
    // may stop it: freezing x leaves a yaw about y running.
    const Turn turns[] = {
        {"yaw, free", Freeze::None, {0, 1, 0}, true},
        {"yaw, y frozen", Freeze::RotationY, {0, 1, 0}, false},
        {"yaw, x frozen", Freeze::RotationX, {0, 1, 0}, true},
        {"roll, all frozen", Freeze::All, {0, 0, 1}, false},
        {"positions frozen", Freeze::Position, {1, 0, 0}, true},
    };
    for (const Turn& t : turns) {
        Engine local;
        RigidBody& rb = local.createObject("o").add<RigidBody>();
        rb.setFreeze(t.freeze);
        rb.setAngularVelocity(t.spin);
        for (int i = 0; i < 25; ++i) local.step(kDt);  // 0.5 rad
        // The angle of the whole rotation says how far the body turned, not about which axis or
        // which way; the sign is checked separately at the end of the test.
        const float turned = glm::angle(rb.rotation());
        EXPECT_NEAR(turned, t.turns ? 0.5f : 0.0f, 1e-3) << t.what;
    }
    // A positive yaw turns forward toward +x, as the Euler angles do.
    Engine local;
    RigidBody& rb = local.createObject("o").add<RigidBody>();
    rb.setAngularVelocity({0, 1, 0});
    // One step of 0.1 s turns the body 0.1 radian, which puts forward.x near sin(0.1), about 0.1.
    local.step(0.1f);
    EXPECT_GT(rb.object().forward().x, 0);
}

TEST_F(RigidBodies, PushesChangeVelocityByMode) {
    struct Case {
        ForceMode mode;
        Vec3 atOnce, afterStep;  // velocity right after the push, and after one 0.02 s step
    };
    // With mass 2 and a push of 4: Impulse gives 4 / 2 = 2 and VelocityChange gives 4, both at
    // once. Force gives 4 / 2 * 0.02 = 0.04 and Acceleration 4 * 0.02 = 0.08, both only once a
    // step has run. Mass counts for Impulse and Force alone.
    const Case cases[] = {
        {ForceMode::Impulse, {2, 0, 0}, {2, 0, 0}},
        {ForceMode::VelocityChange, {4, 0, 0}, {4, 0, 0}},
        {ForceMode::Force, {0, 0, 0}, {0.04f, 0, 0}},
        {ForceMode::Acceleration, {0, 0, 0}, {0.08f, 0, 0}},
    };
    for (const Case& c : cases) {
        Engine local;
        RigidBody& rb = local.createObject("ball").add<RigidBody>();
        rb.setMass(2);
        rb.addForce({4, 0, 0}, c.mode);
        expectNear(rb.velocity(), c.atOnce, "at once, mode " + std::to_string(int(c.mode)));
        local.step(kDt);
        expectNear(rb.velocity(), c.afterStep, "after a step, mode " + std::to_string(int(c.mode)));
        local.step(kDt);
        expectNear(rb.velocity(), c.afterStep, "a force acts for one step only");
    }
}

TEST_F(RigidBodies, UnusableValuesAreRefusedWithALogLine) {
    RigidBody& rb = engine.createObject("o").add<RigidBody>();
    int warnings = 0;
    // Adds one for a warning and zero for other levels. The sink holds a reference to the local
    // `warnings`, so it has to be removed before the test returns.
    const int sink = addLogSink([&](LogLevel level, std::string_view) { warnings += level == LogLevel::Warning; });
    setLogToStderr(false);
    rb.setMass(0);
    rb.setMass(-1);
    rb.setVelocity({std::nanf(""), 0, 0});
    rb.addForce({0, INFINITY, 0}, ForceMode::Impulse);
    engine.createObject("b").add<BoxCollider>().setSize({-1, 1, 1});
    setLogToStderr(true);
    removeLogSink(sink);
    // One warning for each refused call: two masses, the NaN velocity, the infinite impulse and
    // the negative box size.
    EXPECT_EQ(warnings, 5);
    // No setMass call was accepted, so this is the mass a new body starts with.
    EXPECT_EQ(rb.mass(), 1);
    expectNear(rb.velocity(), {0, 0, 0}, "velocity unchanged");
}

TEST_F(RigidBodies, PausedWorldReportsNoContactsUntilTimeRuns) {
    listen(box("Zone", {0, 0, 0}, {.trigger = true}));
    SceneObject& bike = box("Bike", {0, 0, 3}, {.body = true});
    // Runs once with the bike still outside the zone, so the later move is what brings them
    // together.
    step();
    engine.time().timeScale = 0;
    bike.setPosition({0, 0, 0.5f});
    step(3);
    EXPECT_EQ(heard(), Journal{});
    // Paused, a ray cast still sees where things are now that a frame has passed.
    EXPECT_EQ(physics().raycast({{0, 0, -5}, {0, 0, 1}})->collider->object().name(), "Zone");
    engine.time().timeScale = 1;
    // The overlap began while time stood still, and it is reported as an ordinary enter on the
    // first step with time.
    step();
    EXPECT_EQ(heard(), Journal{"Zone enter Bike"});
}

TEST_F(RigidBodies, NonFiniteTransformKeepsTheColliderOutWithOneLogLine) {
    listen(box("Zone", {0, 0, 0}, {.trigger = true}));
    SceneObject& bad = box("Bad", {0, 0, 0}, {.body = true});
    int warnings = 0;
    const int sink = addLogSink([&](LogLevel level, std::string_view) { warnings += level == LogLevel::Warning; });
    setLogToStderr(false);
    // Set before the first step, so the collider has never been in the world with a usable
    // position.
    bad.setPosition({0, std::nanf(""), 0});
    step(5);
    setLogToStderr(true);
    removeLogSink(sink);
    // Five steps with the same bad transform log once, not once per step.
    EXPECT_EQ(warnings, 1);
    EXPECT_EQ(heard(), Journal{});
    // A finite position is enough to bring the collider back; it then enters the zone like a newly
    // placed one.
    bad.setPosition({0, 0, 0});
    step();
    EXPECT_EQ(heard(), Journal{"Zone enter Bad"});
}

}  // namespace
}  // namespace vt::test
