// The input model's player settings: the tilt re-centre and sensitivity, and holding the game
// back while a host screen owns the keys and the pointer.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/input/tilt_adjust.h"

namespace vt {
namespace {

// The turn goes through sines and square roots, so exact equality would fail on rounding; a slack
// of 1e-5 on each axis absorbs it. EXPECT rather than ASSERT lets one bad case report every wrong
// axis.
void expectNear(Vec3 a, Vec3 b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-5f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-5f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-5f) << what;
}

TEST(TiltAdjust, ReCentringMakesTheHeldTiltLevelAndKeepsLeansFromIt) {
    // Leaning an upright device right by r moves the reading from (0, -1, 0) to (sin r, -cos r,
    // 0). The turn that brings -y to -z leaves x alone, so the result is (sin r, 0, -cos r).
    const float r = glm::radians(20.0f);
    struct Case {
        const char* name;
        Vec3 centre, reading, expected;
    };
    // A centre at 30 degrees is (0.5, 0, -0.866) and a reading at 60 degrees is (0.866, 0, -0.5);
    // taking one angle from the other leaves 30 degrees, which is (0.5, 0, -0.866) again. Face
    // down is the exact opposite of level, where the two directions alone fix no axis to turn
    // about. Centres without a usable direction must return the reading unturned.
    const Case cases[] = {
        {"held upright: the held tilt reads level", {0, -1, 0}, {0, -1, 0}, kLevelTilt},
        {"held upright and leaned right reads the same lean", {0, -1, 0}, {std::sin(r), -std::cos(r), 0},
         {std::sin(r), 0, -std::cos(r)}},
        {"a centre of unit length or not gives the same turn", {0, -2, 0}, {0, -1, 0}, kLevelTilt},
        {"held leaned 30 degrees right: that lean is straight ahead", {0.5f, 0, -std::sqrt(0.75f)},
         {0.5f, 0, -std::sqrt(0.75f)}, kLevelTilt},
        {"and 60 degrees right reads as 30", {0.5f, 0, -std::sqrt(0.75f)}, {std::sqrt(0.75f), 0, -0.5f},
         {0.5f, 0, -std::sqrt(0.75f)}},
        {"face down: half a turn", {0, 0, 1}, {0, 0, 1}, kLevelTilt},
        {"a centre of no length counts as level", {0, 0, 0}, {0.3f, 0.1f, -0.9f}, {0.3f, 0.1f, -0.9f}},
        {"a centre that is not a number counts as level", {std::nanf(""), 0, -1}, {0.3f, 0, -0.9f}, {0.3f, 0, -0.9f}},
    };
    // Sensitivity 1 keeps scaling out of it, so a failure here points to the turn.
    for (const Case& c : cases) expectNear(adjustTilt(c.reading, {c.centre, 1}), c.expected, c.name);
}

TEST(TiltAdjust, SensitivityScalesTheLeanWithinOneG) {
    struct Case {
        float sensitivity, x, expected;
    };
    // Doubling 0.8 gives 1.6, which is cut to 1, and likewise to -1 on the left; halving it gives
    // 0.4. At sensitivity 1 the limit does not apply, so 1.4 passes whole.
    const Case cases[] = {{2, 0.3f, 0.6f}, {2, 0.8f, 1}, {2, -0.8f, -1}, {0.5f, 0.8f, 0.4f}, {1, 1.4f, 1.4f}};
    for (const Case& c : cases) {
        const Vec3 out = adjustTilt({c.x, 0, -1}, {kLevelTilt, c.sensitivity});
        EXPECT_FLOAT_EQ(out.x, c.expected) << "sensitivity " << c.sensitivity << " at " << c.x;
        EXPECT_FLOAT_EQ(out.z, -1) << "only the lean is scaled";
    }
    // The defaults change nothing, bit for bit (a sensor's 1.4 g jolt included).
    const Vec3 odd{0.1234567f, -0.7654321f, -1.4142135f};
    // Compared exactly, unlike the turned cases: even a turn by nothing could change the last
    // bits.
    EXPECT_EQ(adjustTilt(odd, {}), odd);
}

TEST(InputSettings, TheGameReadsTheAdjustedTiltAndTheReCentreTheFedOne) {
    Engine engine;
    Input& input = engine.module<Input>();
    input.setAcceleration({0.25f, -1, 0});
    engine.step(1.0f / 60);
    EXPECT_EQ(input.acceleration(), (Vec3{0.25f, -1, 0}));

    // The fed (0.25, -1, 0) turns to (0.25, 0, -1), then x doubles to 0.5.
    input.setTiltAdjust({{0, -1, 0}, 2});  // applies to what was fed already, from the next frame
    engine.step(1.0f / 60);
    expectNear(input.acceleration(), {0.5f, 0, -1}, "turned and doubled");
    // Still the fed value, so a new centre taken from it does not pile up on the one already set.
    EXPECT_EQ(input.unadjustedAcceleration(), (Vec3{0.25f, -1, 0}));
}

TEST(InputSettings, HeldBackTheGameSeesNoKeyOrPointerButTheInterfaceDoes) {
    Engine engine;
    Input& input = engine.module<Input>();
    input.holdBackFromGame(true);
    input.pressKey(Key::Escape);
    input.pressPointer({10, 20});
    engine.step(1.0f / 60);
    EXPECT_FALSE(input.keyWentDown(Key::Escape));
    EXPECT_FALSE(input.keyHeld(Key::Escape));
    EXPECT_FALSE(input.anyKeyWentDown());
    EXPECT_FALSE(input.pointerWentDown());
    EXPECT_FALSE(input.pointerHeld());
    EXPECT_TRUE(input.guiEvents().empty());
    EXPECT_TRUE(input.unfilteredKeyWentDown(Key::Escape));
    EXPECT_TRUE(input.unfilteredPointerHeld());
    ASSERT_EQ(input.unfilteredGuiEvents().size(), 1u);

    // No step follows before the checks, so letting go must show in the held state at once,
    // without a new press.
    input.holdBackFromGame(false);
    EXPECT_TRUE(input.keyHeld(Key::Escape)) << "a key still held shows again once let go of";
    EXPECT_TRUE(input.pointerHeld());
}

}  // namespace
}  // namespace vt
