// Signals, scheduled calls and routines: the timing machinery every behaviour relies on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/signal.h"

namespace vt {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

void stepFrames(Engine& e, int n) {
    for (int i = 0; i < n; ++i) e.step(kFrame);
}

TEST(SignalTest, HandlersRunInSubscriptionOrderAndSurviveChangesDuringTheRaise) {
    Signal<> s;
    std::vector<std::string> calls;
    // The handlers capture these by reference because a token is known only once subscribe has
    // returned. By the time of the raise, b holds its real value.
    SubscriptionToken b = 0, late = 0;
    s.subscribe([&] { calls.push_back("a"); });
    b = s.subscribe([&] {
        calls.push_back("b");
        s.unsubscribe(b);  // itself
        late = s.subscribe([&] { calls.push_back("late"); });
    });
    const SubscriptionToken c = s.subscribe([&] { calls.push_back("c"); });
    s.subscribe([&] {
        calls.push_back("d");
        s.unsubscribe(c);  // one that already ran this time
    });
    s.raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "c", "d"})) << "a new subscriber waits for the next raise";
    calls.clear();
    // b and c are gone now, and late has joined at the end, after d. b ran only once, so late was
    // added only once, which leaves three subscribers.
    s.raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "d", "late"}));
    EXPECT_EQ(s.subscriberCount(), 3u);
    (void)late;
}

TEST(SignalTest, UnsubscribingALaterHandlerDuringTheRaiseSkipsIt) {
    Signal<> s;
    std::vector<std::string> calls;
    SubscriptionToken second = 0;
    s.subscribe([&] {
        calls.push_back("first");
        s.unsubscribe(second);
    });
    second = s.subscribe([&] { calls.push_back("second"); });
    s.raise();
    EXPECT_EQ(calls, std::vector<std::string>{"first"});
    EXPECT_FALSE(Signal<>().hasSubscribers());
}

TEST(SignalTest, AHandlerThatDestroysAnotherSubscriberDuringTheRaise) {
    Engine engine;
    // A local class cannot use its function's ordinary local variables, so the signal is static.
    // It therefore outlives the engine, and the test clears it at the end so that no subscription
    // to a destroyed listener remains.
    static Signal<> ended;
    struct Listener : Behaviour {
        int heard = 0;
        SubscriptionToken token = 0;
        bool destroyOthers = false;
        // The subscription follows the enabled state: the token kept here is what onDisabled hands
        // back, and destroying the object goes through onDisabled as well.
        void onEnabled() override { token = ended.subscribe(this, &Listener::hear); }
        void onDisabled() override { ended.unsubscribe(token); }
        void hear() {
            ++heard;
            if (destroyOthers)
                for (auto& o : engine().objects())
                    if (o && o.get() != &object()) engine().destroy(*o);
        }
    };
    auto& first = engine.createObject("first").add<Listener>();
    first.destroyOthers = true;
    auto& second = engine.createObject("second").add<Listener>();
    Ref<Listener> secondRef = second;
    ended.raise();
    EXPECT_EQ(first.heard, 1);
    EXPECT_EQ(second.heard, 1) << "destruction is deferred, so the raise still reaches it";
    engine.step(kFrame);
    EXPECT_FALSE(secondRef);
    EXPECT_EQ(ended.subscriberCount(), 1u) << "its onDisabled unsubscribed it";
    ended.raise();
    EXPECT_EQ(first.heard, 2);
    ended.clear();
}

TEST(SignalTest, ABoundHandlerIsDroppedOnceItsOwnerIsGone) {
    Engine engine;
    Signal<int> s;
    int sum = 0;
    SceneObject& o = engine.createObject("o");
    // Passing o ties the handler to that object's life, so there is no token to keep. The 2 is
    // added while o lives and the 5 comes after it is gone, which leaves the sum at 2.
    s.subscribe(o, [&](int v) { sum += v; });
    s.raise(2);
    engine.destroy(o);
    engine.step(kFrame);
    s.raise(5);
    EXPECT_EQ(sum, 2);
    EXPECT_FALSE(s.hasSubscribers());
}

// Each method notes the game time of its call, so tests can check both how often and when it ran.
// Scheduling and sending find methods by string, so a method has to be exposed under a name first.
struct Spawner : Behaviour {
    std::vector<double> traffic, coins, once;
    Spawner() {
        expose("traffic", &Spawner::spawnTraffic);
        expose("coins", &Spawner::spawnCoins);
        expose("once", &Spawner::fireOnce);
    }
    void spawnTraffic() { traffic.push_back(engine().time().gameTime); }
    void spawnCoins() { coins.push_back(engine().time().gameTime); }
    void fireOnce() { once.push_back(engine().time().gameTime); }
};

TEST(ScheduledCallTest, RepeatingCallsKeepTheirRhythmAcrossAPause) {
    Engine engine;
    auto& s = engine.createObject("controller").add<Spawner>();
    s.scheduleRepeating("traffic", 1, 1);
    s.scheduleRepeating("coins", 0, 2);
    // By 2.5 s traffic has run at 1 and 2 s, and coins at 0 and 2 s.
    stepFrames(engine, 150);  // 2.5 s
    EXPECT_EQ(s.traffic.size(), 2u);
    EXPECT_EQ(s.coins.size(), 2u) << "the first at once, then every 2 s";
    engine.time().timeScale = 0;
    stepFrames(engine, 600);
    EXPECT_EQ(s.traffic.size(), 2u) << "frozen while paused";
    engine.time().timeScale = 1;
    // These 30 frames take game time from 2.5 to 3.0 s, where the third call is due. The 600
    // paused frames, ten seconds of steps, must not shift it or cause a burst of late calls.
    stepFrames(engine, 30);  // game time 3.0
    ASSERT_EQ(s.traffic.size(), 3u);
    EXPECT_NEAR(s.traffic[2], 3.0, 1e-4);
}

TEST(ScheduledCallTest, CancelByNameOrAllAndUnknownNames) {
    Engine engine;
    auto& s = engine.createObject("controller").add<Spawner>();
    s.scheduleRepeating("traffic", 1, 1);
    s.scheduleRepeating("traffic", 3, 3);  // same name twice: two schedules
    s.scheduleRepeating("coins", 0, 2);
    // 180 frames make 3 s, and one more leaves room for rounding in the summed frame times.
    // Traffic then has calls at 1, 2 and 3 s from one schedule and at 3 s from the other.
    stepFrames(engine, 181);
    EXPECT_EQ(s.traffic.size(), 4u) << "three from the first schedule, one from the second";
    s.cancelScheduled("traffic");
    EXPECT_FALSE(s.isScheduled("traffic"));
    EXPECT_TRUE(s.isScheduled("coins"));
    // This runs on to about 5 s, so a surviving schedule would have added calls at 4 and 5 s.
    stepFrames(engine, 120);
    EXPECT_EQ(s.traffic.size(), 4u);
    s.cancelScheduled();
    const auto coins = s.coins.size();
    stepFrames(engine, 240);
    EXPECT_EQ(s.coins.size(), coins);

    setLogToStderr(false);
    s.schedule("noSuchMethod", 0);  // logged, ignored
    setLogToStderr(true);
    EXPECT_EQ(engine.scheduledCallCount(), 0u);
}

TEST(ScheduledCallTest, CallsRunWhileDisabledAndEndWithTheObject) {
    Engine engine;
    SceneObject& o = engine.createObject("o");
    auto& s = o.add<Spawner>();
    s.schedule("once", 0.5f);
    s.scheduleRepeating("traffic", 0.1f, 0.1f);
    s.setEnabled(false);
    // 0.5 s is 30 frames, and the extra one allows for rounding.
    stepFrames(engine, 31);
    EXPECT_EQ(s.once.size(), 1u) << "a disabled behaviour still gets its scheduled calls";
    engine.destroy(o);
    stepFrames(engine, 60);
    EXPECT_EQ(engine.scheduledCallCount(), 0u);
}

TEST(ScheduledCallTest, SendByNameReachesEveryBehaviourAndNeedsNoReceiver) {
    Engine engine;
    SceneObject& o = engine.createObject("car");
    auto& a = o.add<Spawner>();
    auto& b = o.add<Spawner>();
    // The methods run inside the call itself, with no step needed, and both behaviours of the same
    // type receive it.
    o.sendByName("once");
    o.sendByName("StopCar");  // nobody has it: nothing happens
    EXPECT_EQ(a.once.size(), 1u);
    EXPECT_EQ(b.once.size(), 1u);
}

struct Walker : Behaviour {
    std::vector<std::string> steps;
    bool ready = false;
    // The coroutine uses this again after each wait, as does the condition it passes to waitUntil,
    // so it must not be resumed once the behaviour is destroyed.
    Routine walk() {
        steps.push_back("begin");
        co_await waitSeconds(1);
        steps.push_back("after 1 s");
        co_await waitFrame();
        steps.push_back("next frame");
        co_await waitUntil([this] { return ready; });
        steps.push_back("ready");
    }
};

TEST(RoutineTest, WaitsInGameSecondsFramesAndConditions) {
    Engine engine;
    auto& w = engine.createObject("w").add<Walker>();
    w.startRoutine(w.walk());
    EXPECT_EQ(w.steps, std::vector<std::string>{"begin"}) << "runs at once up to its first wait";
    // 59 frames are just short of the one second waited for. The pause adds no game time, so the
    // single frame after it completes the second.
    stepFrames(engine, 59);
    EXPECT_EQ(w.steps.size(), 1u);
    engine.time().timeScale = 0;
    stepFrames(engine, 100);
    EXPECT_EQ(w.steps.size(), 1u) << "game seconds stand still while paused";
    engine.time().timeScale = 1;
    stepFrames(engine, 1);
    EXPECT_EQ(w.steps.back(), "after 1 s");
    stepFrames(engine, 1);
    EXPECT_EQ(w.steps.back(), "next frame");
    // The condition stays false for these ten frames, so the routine is held at its third entry.
    stepFrames(engine, 10);
    EXPECT_EQ(w.steps.size(), 3u);
    w.ready = true;
    stepFrames(engine, 1);
    EXPECT_EQ(w.steps.back(), "ready");
    EXPECT_EQ(engine.routineCount(), 0u);
}

TEST(RoutineTest, EndsWithItsObjectOrWhenStopped) {
    Engine engine;
    SceneObject& o = engine.createObject("w");
    auto& w = o.add<Walker>();
    w.startRoutine(w.walk());
    w.stopRoutines();
    stepFrames(engine, 70);
    EXPECT_EQ(w.steps.size(), 1u);

    w.startRoutine(w.walk());
    o.setActive(false);
    o.setActive(true);
    // 70 frames are well past the wait of 1 s, so a surviving routine would have added "after 1
    // s". The only new entry is the "begin" of this second start, and reactivating the object does
    // not resume it.
    stepFrames(engine, 70);
    EXPECT_EQ(w.steps.size(), 2u) << "deactivating the object ended the routine";

    w.startRoutine(w.walk());
    engine.destroy(o);
    stepFrames(engine, 70);
    // The walker is gone together with its object, so its steps can no longer be read and the
    // engine's count is checked instead.
    EXPECT_EQ(engine.routineCount(), 0u);
}

TEST(RoutineTest, ARoutineMayDeactivateOrDestroyItsOwnObject) {
    struct SelfEnding : Behaviour {
        int steps = 0;
        bool destroyInstead = false;
        Routine run() {
            ++steps;
            co_await waitFrame();
            ++steps;
            // Both calls come from inside the running coroutine, so its frame must stay alive
            // until it reaches the next wait. The third increment is never reached.
            if (destroyInstead)
                engine().destroy(object());
            else
                object().setActive(false);
            co_await waitFrame();
            ++steps;
        }
    };
    for (bool destroyInstead : {false, true}) {
        Engine engine;
        auto& s = engine.createObject("s").add<SelfEnding>();
        s.destroyInstead = destroyInstead;
        Ref<SelfEnding> ref = s;
        s.startRoutine(s.run());
        stepFrames(engine, 5);
        EXPECT_EQ(engine.routineCount(), 0u);
        // After a destroy the Ref is empty and steps cannot be read; after a deactivation the
        // object lives on with steps at 2.
        if (ref) {
            EXPECT_EQ(ref->steps, 2);
        }
        EXPECT_EQ(bool(ref), !destroyInstead);
    }
}

}  // namespace
}  // namespace vt
