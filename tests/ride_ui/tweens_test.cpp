// Entrance tweens: the jump and the overshooting ease back, scrolling to the parent's origin,
// the transient cycle, resetting on deactivation, and values outside the list.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/tween/tween_system.h"
#include "ride_ui/SoundController.h"
#include "ride_ui/tweens.h"

namespace velotrax {
namespace {

// Shows and hides a panel that carries an entrance tween and samples its local position frame by
// frame. Activation moves the panel to its start place at once, the ease then takes 60 frames, and
// deactivation puts it back at its rest place whatever the tween was doing. With the transient
// flag set, the panel also deactivates itself after 2.5 s, which leads through the same reset. The
// tests therefore hinge on the moment of activation, and the scene keeps the panel inactive until
// then.
constexpr float kFrame = 1.0f / 60.0f;

void expectNear(vt::Vec3 a, vt::Vec3 b, const std::string& what, float tolerance = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tolerance) << what;
    EXPECT_NEAR(a.y, b.y, tolerance) << what;
    EXPECT_NEAR(a.z, b.z, tolerance) << what;
}

// A panel under an unscaled, unrotated parent, inactive until shown.
struct PanelScene {
    // The panel's place, turn and effect are set while building, and the panel is deactivated
    // before the build ends, so the entrance under test begins with the test's own activation.
    PanelScene(Tweenbuttons kind, vt::Vec3 rest, bool transient = false, vt::Vec3 euler = {0, 0, 0}) {
        SoundController::resetProcessState();
        engine.build([&] {
            vt::SceneObject& parent = engine.createObject("Canvas");
            // The parent is away from the world origin, so a tween that mixed up local and world
            // positions would miss its target by (100, 200).
            parent.setPosition({100, 200, 0});
            panel = &engine.createObject("Panel", &parent);
            panel->setLocalPosition(rest);
            panel->setLocalEulerAngles(euler);
            effect = &panel->add<tweens>();
            effect->buttonTween = kind;
            effect->canDisableOnComplete = transient;
            panel->setActive(false);
        });
        engine.step(kFrame);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.step(kFrame);
    }
    vt::Engine engine;
    vt::SceneObject* panel = nullptr;
    tweens* effect = nullptr;
};

TEST(MenuTweens, EachEffectJumpsAndEasesToItsTargetInOneSecond) {
    struct Case {
        const char* what;
        Tweenbuttons kind;
        vt::Vec3 rest, euler, jump, end;
    };
    // The vertical effects start 40 units away (3 + 40 = 43, 3 - 40 = -37) and the side ones 20 (1
    // - 20 = -19, 1 + 20 = 21). The scroller does not jump and ends at the parent's origin, not at
    // its rest place. Turned 90 degrees about z, the panel's up points along -x, so its start is 5
    // - 40 = -35.
    const Case cases[] = {
        {"bringToTop", Tweenbuttons::bringToTop, {5, 3, 0}, {0, 0, 0}, {5, 43, 0}, {5, 3, 0}},
        {"bringToDown", Tweenbuttons::bringToDown, {5, 3, 0}, {0, 0, 0}, {5, -37, 0}, {5, 3, 0}},
        {"slideToLeftSide", Tweenbuttons::slideToLeftSide, {1, 2, 3}, {0, 0, 0}, {-19, 2, 3}, {1, 2, 3}},
        {"slideToRightSide", Tweenbuttons::slideToRightSide, {1, 2, 3}, {0, 0, 0}, {21, 2, 3}, {1, 2, 3}},
        {"inGameEndScroller", Tweenbuttons::inGameEndScroller, {0, -300, 0}, {0, 0, 0}, {0, -300, 0}, {0, 0, 0}},
        {"bringToTop turned 90 about z moves along its own up", Tweenbuttons::bringToTop, {5, 3, 0}, {0, 0, 90},
         {-35, 3, 0}, {5, 3, 0}},
    };
    for (const Case& c : cases) {
        PanelScene s(c.kind, c.rest, false, c.euler);
        s.panel->setActive(true);
        // Read before any step, because the jump happens inside the activation itself. Otherwise
        // the panel would be seen at its rest place first.
        expectNear(s.panel->localPosition(), c.jump, std::string(c.what) + ": on activation");
        s.frames(59);
        EXPECT_GT(glm::distance(s.panel->localPosition(), c.end), 1e-4f) << c.what << ": still on its way";
        s.frames(1);
        expectNear(s.panel->localPosition(), c.end, std::string(c.what) + ": after 1 s");
        s.frames(120);
        expectNear(s.panel->localPosition(), c.end, std::string(c.what) + ": stays");
        EXPECT_TRUE(s.panel->activeSelf()) << c.what;
        // This matters most for the scroller, which has to go from the origin back to -300 or its
        // next entrance would have no way to travel.
        s.panel->setActive(false);
        expectNear(s.panel->localPosition(), c.rest, std::string(c.what) + ": reset on deactivation");
    }
}

TEST(MenuTweens, TheEaseOvershootsAtBothEnds) {
    PanelScene s(Tweenbuttons::bringToTop, {5, 3, 0});
    s.panel->setActive(true);
    // Both extremes start at the jump height, 3 + 40 = 43. The ease has to rise above it and later
    // dip below the rest height of 3.
    float highest = 43, lowest = 43;
    for (int i = 0; i < 60; ++i) {
        s.frames(1);
        highest = std::max(highest, s.panel->localPosition().y);
        lowest = std::min(lowest, s.panel->localPosition().y);
    }
    EXPECT_GT(highest, 43.5f) << "backs up above the jump first";
    EXPECT_LT(lowest, 2.5f) << "passes the rest place before settling";
    EXPECT_NEAR(s.panel->localPosition().y, 3, 1e-3);
}

TEST(MenuTweens, ATransientObjectHidesItselfAfterTwoAndAHalfSecondsAtRest) {
    PanelScene s(Tweenbuttons::slideToRightSide, {7, 8, 0}, true);
    // The second round shows that hiding leaves the panel ready for another full entrance.
    for (int cycle = 0; cycle < 2; ++cycle) {
        s.panel->setActive(true);
        s.frames(148);  // 2.47 s
        EXPECT_TRUE(s.panel->activeSelf()) << cycle;
        // 148 + 4 frames is 152, about 2.53 s, so the hiding at 2.5 s falls between the two
        // checks.
        s.frames(4);
        EXPECT_FALSE(s.panel->activeSelf()) << cycle;
        expectNear(s.panel->localPosition(), {7, 8, 0}, "back at rest");
    }
    PanelScene plain(Tweenbuttons::slideToRightSide, {7, 8, 0}, false);
    plain.panel->setActive(true);
    plain.frames(300);
    EXPECT_TRUE(plain.panel->activeSelf()) << "without the flag it stays";
}

TEST(MenuTweens, DeactivatingMidEntranceResetsAtOnceAndTheNextEntranceStartsAfresh) {
    PanelScene s(Tweenbuttons::bringToTop, {5, 3, 0}, true);
    s.panel->setActive(true);
    // Half a second in, the ease is still running and the hiding is still to come.
    s.frames(30);
    s.panel->setActive(false);
    expectNear(s.panel->localPosition(), {5, 3, 0}, "at once");
    // 30 + 120 frames brings the clock to 2.5 s after the first activation, about when a hiding
    // left over from the first entrance would strike the second one.
    s.frames(120);
    expectNear(s.panel->localPosition(), {5, 3, 0}, "the old entrance no longer moves it");

    // Shown again: a full cycle of its own, not cut short by the first one's timers.
    s.panel->setActive(true);
    expectNear(s.panel->localPosition(), {5, 43, 0}, "jumps from its rest place");
    // 140 frames is about 2.33 s and 12 more make 2.53 s, so the limit is counted from the second
    // activation.
    s.frames(140);
    EXPECT_TRUE(s.panel->activeSelf());
    s.frames(12);
    EXPECT_FALSE(s.panel->activeSelf());
}

TEST(MenuTweens, AValueOutsideTheListPlaysNoTweenWithOrWithoutASoundController) {
    for (bool withSounds : {false, true}) {
        // The transient flag is set on purpose: hiding follows from a finished entrance, and with
        // no entrance the panel must stay.
        PanelScene s(static_cast<Tweenbuttons>(7), {5, 3, 0}, true);
        if (withSounds) {
            s.engine.createObject("SoundController").add<SoundController>();
            s.frames(1);
            ASSERT_TRUE(SoundController::Static);
        }
        int problems = 0;
        const int sink = vt::addLogSink([&](vt::LogLevel level, std::string_view) {
            // Counts messages of any level but Info, so an unknown value has to be passed over
            // without a warning or an error.
            if (level != vt::LogLevel::Info) ++problems;
        });
        s.panel->setActive(true);
        // 200 frames is about 3.3 s, well past the 2.5 s at which a transient panel would hide.
        s.frames(200);
        vt::removeLogSink(sink);
        EXPECT_EQ(s.engine.module<vt::TweenSystem>().runningCount(), 0u) << withSounds;
        expectNear(s.panel->localPosition(), {5, 3, 0}, "unmoved");
        EXPECT_TRUE(s.panel->activeSelf()) << "no entrance, so no completion and no hiding";
        EXPECT_EQ(problems, 0) << withSounds;
    }
}

}  // namespace
}  // namespace velotrax
