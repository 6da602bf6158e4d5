// What tweens write: poses along their curves, punches and shakes around the start pose,
// accessor-driven colours, alphas and named properties, numbers, cancelling.
#include <algorithm>
#include <string>

#include "platform/core/log.h"
#include "platform/tween/float_properties.h"
#include "tween_fixture.h"

namespace vt::testing {
namespace {

// Every case gets its own engine and a parent moved to x 10 and turned 90 degrees, so world and
// local coordinates of the child differ and a tween that mixes the two spaces misses its halfway
// point. The pose is checked after 30 and after 60 frames of 1/60 s, that is at 0.5 s and 1 s of a
// one-second tween.
TEST_F(TweenTest, PoseTweensFollowTheirCurveAndLandExactly) {
    enum class What { Position, Rotation, Scale };
    struct Case {
        const char* what;
        What kind;
        bool local;
        Vec3 start, target, halfway;  // halfway with linear easing, in the tween's own space
    };
    // Halfway is the mean of start and target on each axis: 3 and -1 give 1. For angles this
    // demands that each Euler angle moves on its own; {0, 50, 70} must pass {0, 25, 35}, which is
    // not where a direct turn between the two orientations would be. The start of -30 equals 330,
    // so a tween taking raw angles down to 0 would pass 165 instead of -15. A roll of 180 is
    // equally far both ways, and the row fixes the direction as +90.
    const Case cases[] = {
        {"world position under a turned parent", What::Position, false, {0, 0, 0}, {12, 0, 5}, {6, 0, 2.5f}},
        {"local position", What::Position, true, {0, 3, 0}, {0, -1, 0}, {0, 1, 0}},
        {"angles, each on its own", What::Rotation, false, {0, 0, 0}, {0, 50, 70}, {0, 25, 35}},
        {"back to level the short way", What::Rotation, false, {-30, 0, 0}, {0, 0, 0}, {-15, 0, 0}},
        {"half a roll", What::Rotation, true, {0, 0, 0}, {0, 0, 180}, {0, 0, 90}},
        {"scale", What::Scale, false, {1, 1, 1}, {3, 3, 3}, {2, 2, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Engine e;
        TweenSystem& t = e.module<TweenSystem>();
        SceneObject& parent = e.createObject("parent");
        parent.setPosition({10, 0, 0});
        parent.setEulerAngles({0, 90, 0});
        SceneObject& o = e.createObject("o", &parent);
        Tween tw;
        switch (c.kind) {
            case What::Position:
                c.local ? o.setLocalPosition(c.start) : o.setPosition(c.start);
                tw = t.tweenPositionTo(o, c.target, 1);
                break;
            case What::Rotation:
                c.local ? o.setLocalEulerAngles(c.start) : o.setEulerAngles(c.start);
                tw = t.tweenRotationTo(o, c.target, 1);
                break;
            case What::Scale:
                o.setLocalScale(c.start);
                tw = t.tweenScaleTo(o, c.target, 1);
                break;
        }
        // Set before the first step, so the whole run is linear. With the default curve the
        // halfway frame would already be about 97% of the way.
        tw.easing(Ease::Linear);
        if (c.local) tw.inLocalSpace();
        // Rotation never goes through this lambda. The zero vector in the default branch just
        // gives every path the same return type.
        auto read = [&](bool local) {
            switch (c.kind) {
                case What::Position: return local ? o.localPosition() : o.position();
                case What::Scale: return o.localScale();
                default: return Vec3(0);
            }
        };
        // Rotations are compared as quaternions by the angle between them, because several Euler
        // triples can describe the same orientation.
        auto rotation = [&] { return c.local ? o.localRotation() : o.rotation(); };
        for (int i = 0; i < 30; ++i) e.step(kFrame);
        if (c.kind == What::Rotation)
            EXPECT_LT(degreesBetween(rotation(), eulerDegrees(c.halfway)), 0.01f);
        else
            EXPECT_LT(glm::length(read(c.local) - c.halfway), 1e-4f);
        // The second half second brings the tween to its end. Values in the tween's own local
        // space must equal the target bit for bit, while a world position is recomputed through
        // the turned parent and may be off by rounding, hence the 1e-5 tolerance.
        for (int i = 0; i < 30; ++i) e.step(kFrame);
        if (c.kind == What::Rotation)
            EXPECT_LT(degreesBetween(rotation(), eulerDegrees(c.target)), 1e-3f);
        else if (c.local || c.kind == What::Scale)
            EXPECT_EQ(read(c.local), c.target) << "exactly";
        else
            EXPECT_LT(glm::length(read(false) - c.target), 1e-5f);
    }
}

// No easing and no space are chosen here, so the numbers pin the defaults. At half time the
// ease-out exponential has 2^-5 = 1/32 of the way left: x is 4 x 31/32 = 3.875. The object starts
// at world y 10 because of its parent, and y is 10/32 = 0.3125 on its way to world 0. Taken as a
// local target, y would have stayed at 10.
TEST_F(TweenTest, DefaultsAreEaseOutExponentialInWorldSpace) {
    SceneObject& parent = engine.createObject("parent");
    parent.setPosition({0, 10, 0});
    SceneObject& o = engine.createObject("o", &parent);
    tweens.tweenPositionTo(o, {4, 0, 0}, 1);
    frames(30);
    EXPECT_NEAR(o.position().x, 4 * (1 - std::pow(2.0f, -5.0f)), 1e-4f);
    EXPECT_NEAR(o.position().y, 10 * std::pow(2.0f, -5.0f), 1e-4f) << "the target is a world position";
}

// The camera sits under a turned rig with a tilt of its own, so offsets must be undone in the
// right space to come back to the start. Offsets are measured in local space throughout, whichever
// space the shake uses.
TEST_F(TweenTest, ShakesWanderWithinTheAmountAndEndExactlyAtTheStart) {
    struct Case {
        const char* what;
        PoseChannel channel;
        bool local, twoAtOnce;
    };
    const Case cases[] = {
        {"position", PoseChannel::Position, false, false},
        {"local position", PoseChannel::Position, true, false},
        {"rotation", PoseChannel::Rotation, false, false},
        {"two position shakes at once", PoseChannel::Position, false, true},
        {"two rotation shakes at once", PoseChannel::Rotation, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Engine e;
        SceneObject& rig = e.createObject("rig");
        rig.setEulerAngles({0, 40, 0});
        SceneObject& camera = e.createObject("camera", &rig);
        camera.setLocalPosition({0.5f, 2, -7});
        camera.setLocalEulerAngles({12, 0, 0});
        const Vec3 startPos = camera.localPosition();
        const Quat startRot = camera.localRotation();
        Tween tw = e.module<TweenSystem>().shake(camera, c.channel, {1, 1, 1}, 0.6f);
        if (c.local) tw.inLocalSpace();
        // The second shake runs half as long, ending at frame 18 while the first goes on to frame
        // 36. Its end must remove its own offset alone; a shake that restored a pose remembered at
        // its start could wipe out or keep the other's offset.
        if (c.twoAtOnce) e.module<TweenSystem>().shake(camera, c.channel, {0.5f, 0.5f, 0.5f}, 0.3f);
        float early = 0, late = 0, widest = 0;
        for (int i = 1; i <= 36; ++i) {
            e.step(kFrame);
            const float off = c.channel == PoseChannel::Rotation
                                  ? degreesBetween(camera.localRotation(), startRot)
                                  : glm::length(camera.localPosition() - startPos);
            // Frames 1 to 12 feed early and frames 31 to 36 feed late. The frames between pass 0
            // to late, which leaves it unchanged, so they count for the widest offset alone.
            widest = std::max(widest, off);
            (i <= 12 ? early : late) = std::max(i <= 12 ? early : late, i <= 12 || i > 30 ? off : 0.0f);
        }
        EXPECT_GT(early, 0.3f) << "it does shake";
        // Up to 1 on each of three axes gives a length of at most sqrt(3), about 1.73. A second
        // shake of 0.5 per axis can add half of that, so the limit becomes 1.5 x 1.73, about 2.6.
        EXPECT_LE(widest, std::sqrt(3.0f) * (c.twoAtOnce ? 1.5f : 1.0f) * 1.0001f) << "within the amount on each axis";
        EXPECT_LT(late, 0.2f * std::sqrt(3.0f)) << "and dies down over the duration";
        // The 36th step completes the 0.6 s, so no offset may be left. Position must match
        // exactly, even after two shakes were added and removed; rotation gets a tiny tolerance
        // for quaternion rounding.
        EXPECT_EQ(camera.localPosition(), startPos);
        EXPECT_LT(degreesBetween(camera.localRotation(), startRot), 1e-4f);
        EXPECT_FALSE(tw.running());
    }
}

// Each run builds a fresh engine and sets the seed before the shake is created, so random numbers
// drawn at creation are covered as well as later ones. The paths are compared as exact floats over
// all 12 frames of the 0.2 s shake.
TEST_F(TweenTest, ShakesAreReproducibleFromTheEngineSeed) {
    auto path = [](uint64_t seed) {
        Engine e;
        e.random().setSeed(seed);
        SceneObject& o = e.createObject("o");
        e.module<TweenSystem>().shake(o, PoseChannel::Position, {1, 1, 1}, 0.2f);
        std::vector<float> xs;
        for (int i = 0; i < 12; ++i) e.step(kFrame), xs.push_back(o.position().x);
        return xs;
    };
    EXPECT_EQ(path(7), path(7));
    EXPECT_NE(path(7), path(8));
}

// Drifts its object forward in onAfterFrame, as a follow camera does after the run ends.
struct Drifter : Behaviour {
    // The counter drops by one on every call and goes on below zero, which the > 0 test tolerates.
    // The total drift is 24 x 0.2 = 4.8 units.
    int framesLeft = 24;
    void onAfterFrame() override {
        if (framesLeft-- > 0) object().translate({0, 0, 0.2f});
    }
};

// The drift moves the camera during the first 24 frames of a 36-frame shake, and the check comes
// after 40, when both are over. The shake therefore has to add and remove an offset relative to
// the current position; writing start plus offset would pull z back to -8 instead of leaving it at
// -3.2.
TEST_F(TweenTest, AShakeRidesOnTopOfOtherMotion) {
    SceneObject& camera = engine.createObject("camera");
    camera.setPosition({0, 3, -8});
    camera.add<Drifter>();
    tweens.shake(camera, PoseChannel::Position, {1, 1, 1}, 0.6f);
    frames(40);
    EXPECT_NEAR(camera.position().x, 0, 1e-4f);
    EXPECT_NEAR(camera.position().y, 3, 1e-4f);
    EXPECT_NEAR(camera.position().z, -8 + 24 * 0.2f, 1e-4f) << "the drift is kept, not undone by the shake";
}

// Each swing is divided by its amount, so one set of limits fits all channels: 1 means the full
// amount was reached. For the scale case, start 1.5 and amount 1 mean a peak x between 2.35 and
// 2.5. The amount is added to the scale; multiplying would give 3 and break the upper limit.
TEST_F(TweenTest, PunchesOvershootByUpToTheAmountAndSpringBack) {
    struct Case {
        const char* what;
        PoseChannel channel;
        Vec3 amount;
        float seconds;
    };
    const Case cases[] = {
        {"scale, as a pressed button", PoseChannel::Scale, {1, 1, 0}, 0.3f},
        {"position", PoseChannel::Position, {0, 2, 0}, 0.5f},
        {"rotation, as a camera wobble", PoseChannel::Rotation, {0.3f, 0.3f, 0.3f}, 0.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Engine e;
        SceneObject& o = e.createObject("o");
        o.setLocalScale({1.5f, 1.5f, 1.5f});
        o.setPosition({1, 1, 1});
        o.setEulerAngles({0, 30, 0});
        // All three channels are remembered, not just the punched one, because the end of the test
        // also demands that the other two were left alone.
        const Vec3 scale = o.localScale(), pos = o.position();
        const Quat rot = o.rotation();
        Receiver& r = o.add<Receiver>();
        e.module<TweenSystem>().punch(o, c.channel, c.amount, c.seconds).callWhenDone(r, "done");
        float out = 0, back = 0;
        // Rounded, not truncated, because a float product slightly below a whole number would lose
        // the last frame, and with it the completion and the return to the start.
        const int n = int(std::lround(c.seconds * 60));
        for (int i = 0; i < n; ++i) {
            e.step(kFrame);
            float along = 0;
            switch (c.channel) {
                case PoseChannel::Scale:
                    along = o.localScale().x - scale.x;
                    EXPECT_EQ(o.localScale().z, scale.z) << "no amount, no change";
                    break;
                case PoseChannel::Position: along = o.position().y - pos.y; break;
                // This angle has no sign, so a swing back past the start also counts as positive.
                // That is why the check for a negative swing further down leaves rotation out.
                case PoseChannel::Rotation: along = degreesBetween(o.rotation(), rot) / glm::length(c.amount); break;
            }
            const float amount = c.channel == PoseChannel::Scale      ? c.amount.x
                                 : c.channel == PoseChannel::Position ? c.amount.y
                                                                      : 1;
            out = std::max(out, along / amount), back = std::min(back, along / amount);
        }
        EXPECT_GT(out, 0.85f) << "swings out to nearly the amount";
        EXPECT_LE(out, 1.0001f) << "but not past it";
        if (c.channel != PoseChannel::Rotation) {
            EXPECT_LT(back, -0.2f) << "and back past the start";
        }
        EXPECT_EQ(r.doneFrames.size(), 1u);
        EXPECT_EQ(o.localScale(), scale);
        EXPECT_EQ(o.position(), pos);
        EXPECT_LT(degreesBetween(o.rotation(), rot), 1e-4f);
    }
}

// A widget-like component: a colour, and a float exposed by name.
struct Swatch : Component, FloatProperties {
    Swatch() { exposeProperty("value", [this] { return value; }, [this](float v) { value = v; }); }
    Color color{0, 0, 0, 1};
    float value = 0;
};
// The component goes in as the owner beside two lambdas that hold a plain reference to it. The
// owner is what lets the tween system end the tween once the component is destroyed, before the
// lambdas could touch it.
ColorAccess colorOf(Swatch& s) {
    return {s, [&s] { return s.color; }, [&s](Color c) { s.color = c; }};
}

// The colour tween waits 1.2 s and runs 1 s, so it ends at frame 132; the property tween ends at
// frame 72. At frame 36 the first is still waiting and the second is at half time, where the
// symmetric in-out cubic gives 0.5. The property is looked up by name from the object, although
// the component is what exposes it.
TEST_F(TweenTest, AccessorTweensDriveColoursAlphasAndNamedProperties) {
    SceneObject& o = engine.createObject("label");
    Swatch& s = o.add<Swatch>();
    s.color = {0.2f, 0.4f, 0.6f, 1};
    tweens.tweenColorTo(colorOf(s), {1, 0, 0, 1}, 1).after(1.2f);
    tweens.tweenPropertyTo(o, "value", 1, 1.2f).easing("in-out cubic");
    frames(36);
    EXPECT_EQ(s.color, (Color{0.2f, 0.4f, 0.6f, 1})) << "still in its delay";
    EXPECT_NEAR(s.value, 0.5f, 1e-3f);
    frames(96);
    EXPECT_EQ(s.color, (Color{1, 0, 0, 1}));
    EXPECT_EQ(s.value, 1.0f);

    tweens.tweenAlphaTo(colorOf(s), 0, 1).easing(Ease::Linear);
    frames(30);
    // The change comes at half time, between two steps. The alpha tween has to read the current
    // colour at each step and replace the alpha in it; writing back a colour remembered from the
    // start would return green to 0.
    s.color.g = 0.7f;  // someone else changes the colour meanwhile
    frames(30);
    EXPECT_EQ(s.color, (Color{1, 0.7f, 0, 0})) << "an alpha tween touches only the alpha";
}

// Three ways to fail are tried: a name no component exposes, a name differing only in case from
// the exposed one, and a missing getter. Each must log exactly one error and return a handle that
// isn't running, and the first message must name both the property and the object.
TEST_F(TweenTest, BadAccessorsAndUnknownPropertiesStartNothingAndSaySo) {
    SceneObject& o = engine.createObject("label");
    Swatch& s = o.add<Swatch>();
    std::vector<std::string> errors;
    setLogToStderr(false);
    const int sink = addLogSink([&](LogLevel level, std::string_view line) {
        if (level == LogLevel::Error) errors.emplace_back(line);
    });
    const Tween unknown = tweens.tweenPropertyTo(o, "brightness", 1, 1);
    const Tween onComponent = tweens.tweenPropertyTo(s, "Value", 1, 1);
    const Tween noGetter = tweens.tweenValueTo({s, nullptr, [](float) {}}, 1, 1);
    // The sink holds a reference to the local vector, so it has to go before the test returns. It
    // is also removed before the assertions, as a failed ASSERT leaves the function at once.
    removeLogSink(sink);
    setLogToStderr(true);
    EXPECT_FALSE(unknown.running() || onComponent.running() || noGetter.running());
    EXPECT_EQ(tweens.runningCount(), 0u);
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_NE(errors[0].find("brightness"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("label"), std::string::npos) << errors[0];
    Tween(unknown).easing(Ease::Linear).after(1).callWhenDone([] {});  // a dead handle is harmless
    frames(5);
    EXPECT_EQ(s.value, 0.0f);
}

// The delay of 1.2 s is 72 frames and the duration 60. Frame 72 ends the delay and reports the
// start value, then frames 73 to 132 report one value each, which makes 61. Index 30 is thus
// exactly half time. The target of 0 shows that updates still arrive when the number doesn't
// change, and the 68 frames after the end would reveal any stray call.
TEST_F(TweenTest, NumberTweensReportEveryValueByMethodName) {
    for (float target : {37.0f, 0.0f}) {
        SCOPED_TRACE(target);
        Engine e;
        SceneObject& screen = e.createObject("screen");
        Receiver& r = screen.add<Receiver>();
        e.module<TweenSystem>()
            .tweenNumber(screen, 0, target, 1)
            .easing(Ease::InOutCubic)
            .after(1.2f)
            .callEachUpdate(r, "value")
            .callWhenDone(r, "done");
        for (int i = 0; i < 200; ++i) e.step(kFrame);
        ASSERT_EQ(r.values.size(), 61u) << "every frame from the end of the delay to the end";
        EXPECT_TRUE(std::is_sorted(r.values.begin(), r.values.end()));
        EXPECT_NEAR(r.values.front(), 0.0f, 1e-6f);
        EXPECT_EQ(r.values.back(), target);
        EXPECT_NEAR(r.values[30], target / 2, 1e-3f);
        EXPECT_EQ(r.doneFrames, std::vector<uint64_t>{132}) << "1.2 s + 1 s";
    }
}

// A bar that restarts its fill whenever it sits at an end, every frame the condition holds.
struct Bar : Behaviour, FloatProperties {
    Bar() { exposeProperty("value", [this] { return value; }, [this](float v) { value = v; }); }
    float value = 0;
    int fullFrames = 0, emptyFrames = 0;
    std::size_t mostTweens = 0;
    void onFrame() override {
        TweenSystem& t = engine().module<TweenSystem>();
        // The lower end is tested with <= because the bar begins at 0 but later falls back to
        // 0.01. The upper end is tested with ==, which works only because a finished tween writes
        // its target exactly; a value of 0.9999999 would leave the bar stuck.
        if (value == 0 || value <= 0.01f)
            t.tweenPropertyTo(*this, "value", 1, 1.2f).easing(Ease::InOutCubic), ++emptyFrames;
        else if (value == 1)
            t.tweenPropertyTo(*this, "value", 0.01f, 1.2f).easing(Ease::InOutCubic), ++fullFrames;
        // Sampled right after a possible start, so the new tween is included. The two branches
        // exclude each other, which limits the bar to one start per frame: 72 frames of duration
        // plus the new one give the limit of 73.
        mostTweens = std::max(mostTweens, t.runningCount());
    }
};

// Ten seconds leave room for about four round trips of 2.4 s. The counters count frames at an end
// rather than visits, since the bar starts another tween in every frame it spends there. The range
// check shows that older tweens still running never push the value outside 0 to 1.
TEST_F(TweenTest, OverlappingTweensOfOneValueAllRunAndTheNewestShows) {
    Bar& bar = engine.createObject("greenBar").add<Bar>();
    float lowest = 1, highest = 0;
    for (int i = 0; i < 600; ++i) {
        engine.step(kFrame);
        lowest = std::min(lowest, bar.value), highest = std::max(highest, bar.value);
    }
    EXPECT_GE(bar.fullFrames, 3) << "the bar reaches exactly 1 again and again";
    EXPECT_GE(bar.emptyFrames, 3);
    EXPECT_GE(lowest, 0.0f);
    EXPECT_EQ(highest, 1.0f);
    EXPECT_LE(bar.mostTweens, 73u) << "at most one per frame of the duration: finished ones leave";
}

// Three tweens on one object share the name "slide": a move, a colour tween on its component and a
// shake. Cancelling by id ends the move alone, while the other two ways end all three. The
// bystander's unnamed tween must survive each way.
TEST_F(TweenTest, CancellingByIdObjectOrNameStopsWithoutTheCompletion) {
    enum class By { Id, Object, Name };
    for (By by : {By::Id, By::Object, By::Name}) {
        SCOPED_TRACE(int(by));
        Engine e;
        TweenSystem& t = e.module<TweenSystem>();
        SceneObject& o = e.createObject("o");
        SceneObject& bystander = e.createObject("bystander");
        Swatch& s = o.add<Swatch>();
        Receiver& r = bystander.add<Receiver>();
        // The cancelled move and the bystander's tween report to the same receiver, and both would
        // finish at frame 60. A completion that wrongly got through would show as {60, 60}.
        Tween move = t.tweenPositionTo(o, {5, 0, 0}, 1).named("slide").callWhenDone(r, "done");
        t.tweenColorTo(colorOf(s), {1, 1, 1, 1}, 1).named("slide");
        t.shake(o, PoseChannel::Position, {0, 0, 3}, 1).named("slide");
        t.tweenPositionTo(bystander, {1, 0, 0}, 1).callWhenDone(r, "done");
        for (int i = 0; i < 20; ++i) e.step(kFrame);
        ASSERT_TRUE(t.isTweening(o));
        switch (by) {
            case By::Id: move.cancel(); break;
            case By::Object: t.cancelAll(o); break;
            case By::Name: t.cancelNamed("slide"); break;
        }
        const Vec3 at = o.position();
        EXPECT_FALSE(move.running());
        // After cancelling by id the shake is still running, so z may be off zero and the position
        // goes on changing. The checks for a resting object apply to the other two ways only.
        if (by != By::Id) {
            EXPECT_FALSE(t.isTweening(o)) << "the component's colour tween and the shake went too";
            EXPECT_EQ(at.z, 0.0f) << "a cancelled shake takes its offset back";
        }
        for (int i = 0; i < 60; ++i) e.step(kFrame);
        EXPECT_EQ(r.doneFrames, std::vector<uint64_t>{60}) << "only the bystander's tween completes";
        if (by != By::Id) {
            EXPECT_EQ(o.position(), at);
        }
        EXPECT_EQ(t.runningCount(), 0u);
    }
}

}  // namespace
}  // namespace vt::testing
