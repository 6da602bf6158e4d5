// When tweens step, finish and call back: delays, time scale, destroyed targets, chains, changes
// to the list during the walk, cycles.
#include <functional>
#include <optional>

#include "tween_fixture.h"

namespace vt::testing {
namespace {

// The expected frame is delay plus duration divided by the frame time: (1.2 + 1) / 0.1 = 22 and
// (0.25 + 0.25) / 0.05 = 10. Steps such as 0.1 are inexact in floats, so the rows also demand that
// rounding doesn't push the end one frame later.
TEST_F(TweenTest, CompletionByMethodNameFiresOnceAfterDelayPlusDuration) {
    struct Case {
        const char* what;
        float delay, duration, dt;
        bool sendToObject;  // by name to every behaviour of the object, instead of to one behaviour
        uint64_t expectedFrame;
    };
    const Case cases[] = {
        {"no delay", 0, 1, kFrame, false, 60},
        {"delay then duration", 0.5f, 1, kFrame, false, 90},
        {"coarse frames", 1.2f, 1, 0.1f, false, 22},
        {"zero duration ends at its first step", 0, 0, kFrame, false, 1},
        {"sent by name to the object", 0.25f, 0.25f, 0.05f, true, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Engine e;
        TweenSystem& t = e.module<TweenSystem>();
        SceneObject& o = e.createObject("mover");
        Receiver& r = o.add<Receiver>();
        // A second receiver on the same object tells the two forms of callWhenDone apart: given
        // one behaviour, it must stay silent; given the object, both are called.
        Receiver& sibling = o.add<Receiver>();
        o.setPosition({1.1f, 0, 0});  // 1.1 + (3.7 - 1.1) x 1 is not 3.7 in floats
        Tween tw = t.tweenPositionTo(o, {3.7f, 0, 0}, c.duration).after(c.delay);
        c.sendToObject ? tw.callWhenDone(o, "done") : tw.callWhenDone(r, "done");

        while (e.time().frameCount < c.expectedFrame - 1) e.step(c.dt);
        // The loop stopped one frame short of the end. With zero duration it took no step at all,
        // so that row checks that a new tween counts as running before its first step.
        EXPECT_TRUE(r.doneFrames.empty()) << "early, at frame " << e.time().frameCount;
        EXPECT_TRUE(tw.running());
        e.step(c.dt);
        EXPECT_EQ(r.doneFrames, std::vector<uint64_t>{c.expectedFrame});
        EXPECT_EQ(o.position(), Vec3(3.7f, 0, 0)) << "lands exactly on the target";
        EXPECT_FALSE(tw.running());
        EXPECT_EQ(sibling.doneFrames.size(), c.sendToObject ? 1u : 0u);
        for (int i = 0; i < 30; ++i) e.step(c.dt);
        EXPECT_EQ(r.doneFrames.size(), 1u) << "once only";
    }
}

// Starts a one-second tween of its own object when it starts (in the first frame's start pass).
struct StartsATween : Behaviour {
    void onStarted() override {
        // The completion goes by name to the whole object, so a receiver added beside this
        // behaviour hears it.
        engine().module<TweenSystem>().tweenPositionTo(object(), {1, 0, 0}, 1).callWhenDone(object(), "done");
    }
};

// The tween is created inside frame 1 and takes its 60 steps in frames 2 to 61. After 60 frames it
// has had 59 of them, so no completion may have come. One started between frames, as in the other
// tests, would finish at frame 60.
TEST_F(TweenTest, ATweenStartedDuringAFrameTakesItsFirstStepInTheNext) {
    SceneObject& o = engine.createObject("o");
    o.add<StartsATween>();
    Receiver& r = o.add<Receiver>();
    frames(1);
    EXPECT_EQ(o.position(), Vec3(0)) << "as a scheduled call would, it waits for the next frame";
    frames(59);
    EXPECT_TRUE(r.doneFrames.empty());
    frames(1);
    EXPECT_EQ(r.doneFrames, std::vector<uint64_t>{61});
}

// Two different misses are covered: an object with no behaviour at all, and one whose receiver
// doesn't expose the name. The tween must still reach its target in 6 frames and leave the list.
TEST_F(TweenTest, NamedCallsNeedNoReceiver) {
    SceneObject& o = engine.createObject("plain");
    SceneObject& other = engine.createObject("other");
    other.add<Receiver>();
    tweens.tweenPositionTo(o, {1, 0, 0}, 0.1f).callWhenDone(o, "nobodyAnswers").callEachUpdate(other, "missing");
    frames(10);
    EXPECT_EQ(o.position(), Vec3(1, 0, 0));
    EXPECT_EQ(tweens.runningCount(), 0u);
}

// x of a linear 1 s tween, frame by frame, with the time scale set to 0 for `pausedFrames` frames
// after frame 20 (0 for none).
struct PausedRun {
    // One entry per frame, so index i holds the position after frame i + 1.
    std::vector<float> x, realTimeX;
    std::vector<uint64_t> done;
    int updates = 0;
};
PausedRun runWithPause(int pausedFrames) {
    Engine e;
    TweenSystem& t = e.module<TweenSystem>();
    SceneObject& o = e.createObject("o");
    SceneObject& clock = e.createObject("real");
    Receiver& r = o.add<Receiver>();
    PausedRun run;
    t.tweenPositionTo(o, {1, 0, 0}, 1).easing(Ease::InOutCubic).callWhenDone(r, "done").callEachUpdate([&](float) {
        ++run.updates;
    });
    t.tweenPositionTo(clock, {1, 0, 0}, 1).easing(Ease::Linear).inRealTime();
    // The loop is longer by the length of the pause, which gives the scaled tween its full 60
    // moving frames. With 50 paused frames the scale is 0 for frames 21 to 70 and 1 again from
    // frame 71 to 110.
    for (int i = 1; i <= 60 + pausedFrames; ++i) {
        if (pausedFrames && i == 21) e.time().timeScale = 0;
        if (pausedFrames && i == 21 + pausedFrames) e.time().timeScale = 1;
        e.step(kFrame);
        run.x.push_back(o.position().x);
        run.realTimeX.push_back(clock.position().x);
    }
    run.done = r.doneFrames;
    return run;
}

TEST_F(TweenTest, TimeScaleZeroFreezesTweensAndTheyResumeOnTheSameRhythm) {
    const PausedRun plain = runWithPause(0), paused = runWithPause(50);
    ASSERT_EQ(plain.done, std::vector<uint64_t>{60});
    for (int i = 20; i < 70; ++i) EXPECT_EQ(paused.x[i], plain.x[19]) << "frozen at frame " << i + 1;
    // Matches each moving frame with its partner in the paused run: up to frame 20 the indices
    // agree, after that they are 50 apart, so index 59 meets index 109. Exact equality means the
    // pause may not add even a rounding error to the tween's clock.
    for (int i = 0; i < 60; ++i) {
        const int at = i < 20 ? i : i + 50;
        EXPECT_EQ(paused.x[at], plain.x[i]) << "moving frame " << i + 1;
    }
    EXPECT_EQ(paused.done, std::vector<uint64_t>{110});
    EXPECT_EQ(paused.updates, plain.updates) << "no update calls while frozen";
    EXPECT_EQ(paused.realTimeX[59], 1.0f) << "a real-time tween ignores the pause";
    // Both samples, frames 21 and 41, fall inside the pause, so growth between them proves
    // real-time motion.
    EXPECT_GT(paused.realTimeX[40], paused.realTimeX[20]);
}

// Destroys an object or a component in its onFrame of a given frame (before the tween stage).
struct Destroyer : Behaviour {
    uint64_t atFrame = 0;
    // This name hides the inherited object() within the struct: here it means the object to
    // destroy, not the one this behaviour sits on.
    Ref<SceneObject> object;
    Ref<Component> component;
    void onFrame() override {
        if (engine().time().frameCount != atFrame) return;
        // A component takes precedence; the object is considered only when no component is set.
        // The test sets one of the two in each case.
        if (Component* c = component.get())
            engine().destroy(*c);
        else if (SceneObject* o = object.get())
            engine().destroy(*o);
    }
};

// A component whose float a tween drives through an accessor holding a plain pointer.
struct Dial : Component {
    float value = 0;
};

// Destruction happens in onFrame, ahead of the tween stage of the same frame. So even at frame 72,
// where the last step was due, the tween must notice the loss before it writes, updates or
// completes.
TEST_F(TweenTest, ATweenWhoseTargetIsDestroyedEndsWithoutACall) {
    enum class Doomed { Object, Parent, AccessorOwner };
    struct Case {
        const char* what;
        Doomed doomed;
        uint64_t destroyAt;  // delay 0.2 s + 1 s: frames 13..72 move it, 72 finishes
    };
    const Case cases[] = {
        {"during the delay", Doomed::Object, 5},
        {"half way", Doomed::Object, 40},
        {"in the frame it would finish", Doomed::Object, 72},
        {"its parent half way", Doomed::Parent, 40},
        {"the accessor's owner half way", Doomed::AccessorOwner, 40},
        {"the accessor's owner in the last frame", Doomed::AccessorOwner, 72},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Engine e;
        TweenSystem& t = e.module<TweenSystem>();
        SceneObject& parent = e.createObject("parent");
        SceneObject& o = e.createObject("child", &parent);
        Dial& dial = o.add<Dial>();
        // The witness has an object of its own that outlives the target. If it sat on the doomed
        // object, its silence would prove nothing.
        Receiver& witness = e.createObject("witness").add<Receiver>();
        Destroyer& d = e.createObject("destroyer").add<Destroyer>();
        d.atFrame = c.destroyAt;
        Tween tw;
        int writes = 0;
        if (c.doomed == Doomed::AccessorOwner) {
            d.component = dial;
            Dial* raw = &dial;
            // The lambda holds a raw pointer that dangles once the dial is destroyed, so any later
            // call would write to dead memory. The counter makes such a call visible as a number
            // as well.
            auto set = [raw, &writes](float v) { raw->value = v, ++writes; };
            tw = t.tweenValueTo({dial, [raw] { return raw->value; }, set}, 1, 1);
        } else {
            d.object = c.doomed == Doomed::Parent ? parent : o;
            tw = t.tweenPositionTo(o, {5, 0, 0}, 1);
        }
        tw.after(0.2f).callWhenDone(witness, "done").callEachUpdate(witness, "value");
        int writesAtDestroy = 0;
        std::size_t updatesAtDestroy = 0;
        for (uint64_t f = 1; f <= 100; ++f) {
            // The counts are taken before the step that destroys the target, so anything added in
            // that very frame also fails the comparison. In the case destroyed during the delay,
            // the update count is still 0.
            if (f == c.destroyAt) writesAtDestroy = writes, updatesAtDestroy = witness.values.size();
            e.step(kFrame);
        }
        EXPECT_TRUE(witness.doneFrames.empty());
        EXPECT_EQ(witness.values.size(), updatesAtDestroy) << "no update once the target is going";
        if (c.doomed == Doomed::AccessorOwner) {
            EXPECT_EQ(writes, writesAtDestroy) << "the setter is never called on a destroyed owner";
        }
        EXPECT_FALSE(tw.running());
        EXPECT_EQ(t.runningCount(), 0u);
    }
}

// The tilt-and-return of a test rig: each completion starts the next tween.
struct Tilter : Behaviour {
    Tilter() {
        expose("tiltForward", &Tilter::tiltForward);
        expose("tiltBack", &Tilter::tiltBack);
    }
    Ref<SceneObject> board;
    // The chain runs through names: this tween's completion calls tiltBack on the rig's own
    // object, and the tween started there reports StateChange to the board. Board must be set
    // before the first call, since both methods dereference it.
    void tiltForward() {
        engine().module<TweenSystem>().tweenRotationTo(*board, {-30, 0, 0}, 0.5f).callWhenDone(object(), "tiltBack");
    }
    void tiltBack() {
        engine().module<TweenSystem>().tweenRotationTo(*board, {0, 0, 0}, 0.5f).callWhenDone(*board, "StateChange");
    }
};
struct StateProbe : Behaviour {
    StateProbe() { expose("StateChange", &StateProbe::stateChange); }
    void stateChange() { frames.push_back(engine().time().frameCount); }
    std::vector<uint64_t> frames;
};

// The tilt takes frames 1 to 30. Its completion, called during the walk in frame 30, adds the
// return tween, which steps in frames 31 to 60 with no idle frame between. The last 60 frames
// check that the chain stops there and reports once.
TEST_F(TweenTest, ACompletionThatStartsTheNextTweenChainsThem) {
    SceneObject& board = engine.createObject("board");
    StateProbe& probe = board.add<StateProbe>();
    Tilter& rig = engine.createObject("rig").add<Tilter>();
    rig.board = board;
    rig.tiltForward();
    frames(30);
    EXPECT_LT(degreesBetween(board.rotation(), eulerDegrees(-30, 0, 0)), 1e-3f) << "tilted at 0.5 s";
    EXPECT_EQ(tweens.runningCount(), 1u) << "the return tween is waiting for the next frame";
    float widest = 0;
    // The angle is sampled in every frame because both ways round end in the same level pose; only
    // the frames between show which way the board went.
    for (int i = 0; i < 30; ++i) {
        engine.step(kFrame);
        widest = std::max(widest, degreesBetween(board.rotation(), Quat(1, 0, 0, 0)));
    }
    EXPECT_LE(widest, 30.01f) << "the return goes the short way from 330 to 360, not back through 165";
    EXPECT_LT(degreesBetween(board.rotation(), Quat(1, 0, 0, 0)), 1e-3f);
    EXPECT_EQ(probe.frames, std::vector<uint64_t>{60}) << "the return starts the frame after the tilt ends";
    frames(60);
    EXPECT_EQ(probe.frames.size(), 1u);
}

// Everything happens in frame 10, when a's tween completes: b is destroyed, c's tween is cancelled
// and d gets a new one. That one steps in frames 11 to 20, 0.4 per frame. The tweens of b and c
// would also have ended at frame 20 and report to the same witness, so a survivor would show as a
// second 20.
TEST_F(TweenTest, CallsMayDestroyCancelAndStartWhileTheListIsWalked) {
    SceneObject& a = engine.createObject("a");
    SceneObject& b = engine.createObject("b");
    SceneObject& c = engine.createObject("c");
    SceneObject& d = engine.createObject("d");
    Receiver& witness = engine.createObject("witness").add<Receiver>();
    Tween cTween, dTween;
    // Capturing by reference is needed here: cTween gets its handle further down, and a copy taken
    // now would be empty. Both handles are declared outside so that they outlive the call.
    tweens.tweenPositionTo(a, {1, 0, 0}, 10 * kFrame).callWhenDone([&] {
        engine.destroy(b);
        cTween.cancel();
        dTween = tweens.tweenPositionTo(d, {4, 0, 0}, 10 * kFrame).easing(Ease::Linear).callWhenDone(witness, "done");
    });
    tweens.tweenPositionTo(b, {2, 0, 0}, 20 * kFrame).callWhenDone(witness, "done");
    // The handle is stored first and the callback added in a separate statement, so that the
    // lambda can refer to the handle it cancels.
    Tween selfCancelling = tweens.tweenNumber(d, 0, 1, 5 * kFrame);
    selfCancelling.callEachUpdate([&](float v) {
        if (v == 1) selfCancelling.cancel();  // in its own last update: no completion follows
    }).callWhenDone(witness, "done");
    cTween = tweens.tweenPositionTo(c, {3, 0, 0}, 20 * kFrame).callWhenDone(witness, "done");
    frames(10);
    const float cAtCancel = c.position().x;
    EXPECT_EQ(d.position(), Vec3(0)) << "the new tween takes part from the next frame";
    frames(1);
    EXPECT_NEAR(d.position().x, 0.4f, 1e-5f);
    frames(30);
    EXPECT_EQ(witness.doneFrames, std::vector<uint64_t>{20}) << "only the tween started during the walk completes";
    EXPECT_EQ(c.position().x, cAtCancel) << "a cancelled tween leaves its property where it was";
    EXPECT_EQ(d.position(), Vec3(4, 0, 0));
}

// A cycle of 0.5 s is 30 frames, so three cycles end at frame 90 and two at frame 60. An even
// number of back-and-forth cycles ends at the start, x 0, an odd number at the target, x 2. A
// count of -1 never completes; for that row endX isn't checked, and 600 frames give it 20 cycles.
TEST_F(TweenTest, RepeatsPlayTheirCyclesThenCompleteOnce) {
    struct Case {
        const char* what;
        int times;
        RepeatStyle style;
        std::optional<uint64_t> doneFrame;
        float endX;
    };
    const Case cases[] = {
        {"three restarts", 3, RepeatStyle::Restart, 90, 2},
        {"there and back", 2, RepeatStyle::BackAndForth, 60, 0},
        {"there, back and there", 3, RepeatStyle::BackAndForth, 90, 2},
        {"forever", -1, RepeatStyle::BackAndForth, std::nullopt, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Engine e;
        SceneObject& o = e.createObject("o");
        Receiver& r = o.add<Receiver>();
        Tween tw = e.module<TweenSystem>()
                       .tweenPositionTo(o, {2, 0, 0}, 0.5f)
                       .easing(Ease::Linear)
                       .repeat(c.times, c.style)
                       .callWhenDone(r, "done");
        std::vector<float> x;
        for (int i = 0; i < 600; ++i) e.step(kFrame), x.push_back(o.position().x);
        EXPECT_NEAR(x[14], 1.0f, 1e-4f) << "half way through the first cycle";
        // Index 39 is frame 40, ten frames into the second cycle. A restart has gone a third of
        // the way from 0 to 2, which is 2/3; going back from 2 it has 4/3 left.
        EXPECT_NEAR(x[39], c.style == RepeatStyle::Restart ? 2 / 3.0f : 4 / 3.0f, 1e-4f) << "a third into the second";
        if (c.doneFrame) {
            EXPECT_EQ(r.doneFrames, std::vector<uint64_t>{*c.doneFrame});
            EXPECT_EQ(x.back(), c.endX);
        } else {
            EXPECT_TRUE(r.doneFrames.empty());
            EXPECT_TRUE(tw.running());
        }
    }
}

}  // namespace
}  // namespace vt::testing
