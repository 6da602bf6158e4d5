// Buttons driven by scripted pointer input: clicks call OnClick on every behaviour of the object,
// only the topmost target gets them, and a release elsewhere is no click.
#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/render/render_world.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/sprite.h"
#include "platform/ui/ui_root.h"

namespace vt {
namespace {

// Scripted presses and releases go to Input, Engine::step turns them into calls by name, and
// Clicker counts what arrives. A button is built as a Sprite, which gives it area and depth, plus
// a Button on the same object; Clickers added to that object observe it. Input takes effect during
// a step, so the counts are read after one. The fixture serves tests with one button, while the
// stacking test builds a new engine for each row.
struct Clicker : Behaviour {
    Clicker() {
        expose("OnClick", &Clicker::OnClick);
        expose("OnHoldStart", &Clicker::OnHoldStart);
        expose("OnHoldEnd", &Clicker::OnHoldEnd);
        expose("ToggleMove", &Clicker::ToggleMove);
    }
    int clicks = 0, holdStarts = 0, holdEnds = 0, toggles = 0;
    std::function<void()> onClick;
    void OnClick() {
        // Counted before the hook runs, so a hook that fails still leaves its click recorded.
        ++clicks;
        if (onClick) onClick();
    }
    void OnHoldStart() { ++holdStarts; }
    void OnHoldEnd() { ++holdEnds; }
    void ToggleMove() { ++toggles; }
};

// A behaviour without the method: it must be skipped quietly.
struct Bystander : Behaviour {};

class Buttons : public ::testing::Test {
protected:
    // B picks the button class, so the same setup serves Button and HoldButton. The sprite's
    // rectangle lies evenly around centre: 200 by 80 at (320, 568) covers x 220 to 420 and y 528
    // to 608.
    template <class B = Button>
    B& makeButton(const char* name, Vec2 centre, Vec2 size, int depth = 0, SceneObject* parent = nullptr) {
        SceneObject& o = engine.createObject(name, parent);
        o.setPosition({centre, 0});
        Sprite& face = o.add<Sprite>();
        face.size = size;
        face.depth = depth;
        return o.add<B>();
    }
    // Press and release fall in separate frames, so the button is seen held for one step before
    // the release is handled.
    void tap(Vec2 down, Vec2 up) {
        input.pressPointer(down);
        engine.step(1.0f / 60);
        input.releasePointer(up);
        engine.step(1.0f / 60);
    }
    // Must stay declared before ui and input, which are references taken from it while the fixture
    // is constructed.
    Engine engine;
    UiRoot& ui = engine.module<UiRoot>();
    Input& input = engine.module<Input>();
};

TEST_F(Buttons, AClickCallsOnClickOnEveryBehaviourOfItsObject) {
    Button& b = makeButton("btn_start", {320, 568}, {200, 80});
    Clicker& first = b.object().add<Clicker>();
    b.object().add<Bystander>();
    Clicker& second = b.object().add<Clicker>();
    Clicker& disabled = b.object().add<Clicker>();
    disabled.setEnabled(false);
    // Has the method but sits on another object, so a call sent to the whole scene would show up
    // here.
    Clicker& elsewhere = engine.createObject("elsewhere").add<Clicker>();
    tap({320, 568}, {330, 570});
    EXPECT_EQ(first.clicks, 1);
    EXPECT_EQ(second.clicks, 1);
    EXPECT_EQ(disabled.clicks, 1) << "called by name like any send: disabled behaviours too";
    EXPECT_EQ(elsewhere.clicks, 0);
    EXPECT_EQ(b.clickCount(), 1u);
}

TEST_F(Buttons, WhereThePointerGoesDownAndComesUp) {
    struct Case {
        const char* what;
        Vec2 down, up;
        int clicks;
    };
    // With the button covering x 220 to 420 and y 528 to 608, (320, 700) is outside, and the last
    // row uses two opposite corners exactly.
    const Case cases[] = {
        {"down and up inside", {320, 568}, {380, 600}, 1},
        {"released outside", {320, 568}, {320, 700}, 0},
        {"pressed outside, released inside", {320, 700}, {320, 568}, 0},
        {"on the edge counts as inside", {220, 528}, {420, 608}, 1},
    };
    Button& b = makeButton("b", {320, 568}, {200, 80});
    Clicker& c = b.object().add<Clicker>();
    for (const Case& k : cases) {
        // One button serves all rows and the count is a running total, so it starts again at zero
        // for each.
        c.clicks = 0;
        tap(k.down, k.up);
        EXPECT_EQ(c.clicks, k.clicks) << k.what;
    }
    c.clicks = 0;
    // Both events wait for the same step. A button that looked only at the pointer's state once
    // per frame would find it up and miss the click.
    input.pressPointer({320, 568});
    input.releasePointer({320, 568});
    engine.step(1.0f / 60);
    EXPECT_EQ(c.clicks, 1) << "press and release between the same two frames";
    c.clicks = 0;
    // Stops scaled game time, while step is still called with a normal frame length.
    engine.time().timeScale = 0;
    tap({320, 568}, {320, 568});
    EXPECT_EQ(c.clicks, 1) << "buttons work while the game is paused";
}

TEST(ButtonStacking, OnlyTheTopmostTargetGetsTheClick) {
    struct Case {
        const char* what;
        // Changes the common starting scene, in which upper has depth 1 and lower depth 0 at the
        // same place. The engine is passed so that a row can add objects of its own.
        std::function<void(Engine&, Button& lower, Button& upper)> arrange;
        int lowerClicks, upperClicks;
    };
    // A sprite of 640 by 1136 centred on (320, 568) lies over both buttons, and depth 9 puts it
    // above them. The two rows using it differ in the catches flag alone.
    auto cover = [](Engine& e, bool catches) {
        SceneObject& o = e.createObject("cover");
        o.setPosition({320, 568, 0});
        Sprite& s = o.add<Sprite>();
        s.size = {640, 1136};
        s.depth = 9;
        s.catchesPointer = catches;
    };
    const Case cases[] = {
        {"higher depth is on top", [](Engine&, Button&, Button&) {}, 0, 1},
        {"depth beats creation order", [](Engine&, Button& lower, Button& upper) {
             // Lower was created first, yet 2 against 1 puts it on top.
             lower.face()->depth = 2;
             upper.face()->depth = 1;
         }, 1, 0},
        {"equal depth: the child is drawn over its parent", [](Engine&, Button& lower, Button& upper) {
             // Both depths are now 0, so the parent link decides: lower becomes the child and
             // takes the click from upper.
             upper.face()->depth = 0;
             lower.object().setParent(&upper.object());
         }, 1, 0},
        {"a disabled button on top lets the click through", [](Engine&, Button&, Button& upper) { upper.setEnabled(false); }, 1, 0},
        {"an inactive button on top lets it through", [](Engine&, Button&, Button& upper) { upper.object().setActive(false); }, 1, 0},
        {"a transparent button on top lets it through", [](Engine&, Button&, Button& upper) { upper.face()->colour.a = 0; }, 1, 0},
        {"a picture on top that catches nothing lets it through", [&](Engine& e, Button&, Button&) { cover(e, false); }, 0, 1},
        {"a backdrop that catches the pointer blocks both", [&](Engine& e, Button&, Button&) { cover(e, true); }, 0, 0},
    };
    for (const Case& k : cases) {
        // A new engine for each row, because depth changes, disabled parts and covers would
        // otherwise carry over into the next.
        Engine engine;
        Input& input = engine.module<Input>();
        auto make = [&](const char* name, int depth) -> Button& {
            SceneObject& o = engine.createObject(name);
            o.setPosition({320, 568, 0});
            Sprite& face = o.add<Sprite>();
            face.size = {200, 80};
            face.depth = depth;
            return o.add<Button>();
        };
        Button& lower = make("lower", 0);
        Button& upper = make("upper", 1);
        Clicker& lc = lower.object().add<Clicker>();
        Clicker& uc = upper.object().add<Clicker>();
        // Runs before the press, so the pointer goes down on the finished arrangement.
        k.arrange(engine, lower, upper);
        input.pressPointer({320, 568});
        engine.step(1.0f / 60);
        input.releasePointer({320, 568});
        engine.step(1.0f / 60);
        // Both counts are checked, so a click delivered to the two buttons at once fails as well
        // as one delivered to the wrong button.
        EXPECT_EQ(lc.clicks, k.lowerClicks) << k.what;
        EXPECT_EQ(uc.clicks, k.upperClicks) << k.what;
    }
}

TEST_F(Buttons, PressedWhileHeldAndOnIt) {
    HoldButton& brake = makeButton<HoldButton>("brake", {100, 100}, {120, 120});
    Clicker& c = brake.object().add<Clicker>();
    struct Step {
        const char* what;
        std::function<void(Input&)> feed;
        bool held;
        int starts, ends, clicks;
    };
    // The rows are one continuous gesture and their counts are totals, so their order matters. The
    // button covers 40 to 160 on both axes: (110, 90) is on it and (400, 400) is off. Sliding off
    // ends the hold and sliding back starts a second one, yet the release still makes one click.
    const Step steps[] = {
        {"pressed on it", [](Input& i) { i.pressPointer({100, 100}); }, true, 1, 0, 0},
        {"still held", [](Input&) {}, true, 1, 0, 0},
        {"slides off", [](Input& i) { i.movePointer({400, 400}); }, false, 1, 1, 0},
        {"slides back", [](Input& i) { i.movePointer({110, 90}); }, true, 2, 1, 0},
        {"released on it: a click", [](Input& i) { i.releasePointer({110, 90}); }, false, 2, 2, 1},
        {"pressed elsewhere and slid onto it: not its press", [](Input& i) {
             // The press begins off the button and moves onto it within one step, so the final
             // position alone must not count as a hold.
             i.pressPointer({400, 400});
             i.movePointer({100, 100});
         }, false, 2, 2, 1},
        {"released", [](Input& i) { i.releasePointer({100, 100}); }, false, 2, 2, 1},
    };
    for (const Step& s : steps) {
        s.feed(input);
        // A step follows even when nothing was fed, which shows that OnHoldStart is not repeated
        // on each frame of a hold.
        engine.step(1.0f / 60);
        EXPECT_EQ(brake.held(), s.held) << s.what;
        EXPECT_EQ(brake.pressed(), s.held) << s.what;
        EXPECT_EQ(c.holdStarts, s.starts) << s.what;
        EXPECT_EQ(c.holdEnds, s.ends) << s.what;
        EXPECT_EQ(c.clicks, s.clicks) << s.what;
    }
}

TEST_F(Buttons, AHandlerThatFailsDoesNotStopTheOthers) {
    Button& b = makeButton("b", {320, 568}, {200, 80});
    Clicker& failing = b.object().add<Clicker>();
    Clicker& next = b.object().add<Clicker>();
    Ref<SceneObject> missing;
    failing.onClick = [&] { missing->setActive(false); };  // an empty reference
    std::vector<std::string> lines;
    // The sink writes into the local vector by reference, so it has to be removed before that
    // vector goes away.
    const int sink = addLogSink([&](LogLevel, std::string_view l) { lines.emplace_back(l); });
    // Keeps the expected error out of the test output; it is switched back on after the tap.
    setLogToStderr(false);
    tap({320, 568}, {320, 568});
    setLogToStderr(true);
    removeLogSink(sink);
    EXPECT_EQ(next.clicks, 1);
    // Stops the test here on a wrong count, since the next line reads the first element.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("OnClick"), std::string::npos) << lines[0];
}

TEST_F(Buttons, BoundCallsAndPanelsThatChangeUnderThePointer) {
    Button& knob = makeButton("toggle_on", {320, 568}, {60, 60});
    Clicker& action = engine.createObject("settings").add<Clicker>();
    // The target is on a different object, which the knob's own OnClick call does not reach; the
    // binding names both the behaviour and its method.
    knob.bindClick(action, "ToggleMove");
    // A click that closes its own panel: the second tap in the same frame finds nothing there.
    knob.object().add<Clicker>().onClick = [&] { knob.object().setActive(false); };
    // Both taps are queued before the single step, so the target has to be looked up anew for the
    // second press. One lookup kept for the whole frame would count 2.
    input.pressPointer({320, 568});
    input.releasePointer({320, 568});
    input.pressPointer({320, 568});
    input.releasePointer({320, 568});
    engine.step(1.0f / 60);
    EXPECT_EQ(action.toggles, 1);
    EXPECT_EQ(knob.clickCount(), 1u);
}

}  // namespace
}  // namespace vt
