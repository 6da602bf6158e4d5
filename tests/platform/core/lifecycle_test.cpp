// The behaviour lifecycle: the order of hooks across create, enable, start, frames, disable and
// destroy, and the activation rules around it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace vt {
namespace {

// Probes reach the journal through this pointer because hooks take no arguments. While it is null
// their notes are dropped.
std::vector<std::string>* g_journal = nullptr;

// Writes "label:hook" for each hook it receives. The label is read when the hook runs, so changing
// it affects later entries only.
struct Probe : Behaviour {
    explicit Probe(std::string l = "p") : label(std::move(l)) {}
    std::string label;
    void note(const char* hook) {
        if (g_journal) g_journal->push_back(label + ":" + hook);
    }
    void onCreated() override { note("created"); }
    void onEnabled() override { note("enabled"); }
    void onStarted() override { note("started"); }
    void onFrame() override { note("frame"); }
    void onAfterFrame() override { note("after"); }
    void onDisabled() override { note("disabled"); }
    void onDestroyed() override { note("destroyed"); }
};

class Lifecycle : public ::testing::Test {
protected:
    void SetUp() override { g_journal = &journal; }
    // The journal is declared after the engine and so is destroyed before it. Clearing the pointer
    // here stops hooks that run while the engine is torn down from writing to a dead vector.
    void TearDown() override { g_journal = nullptr; }
    // Hands over the entries and leaves the journal empty, so each expectation covers only what
    // happened since the last take.
    std::vector<std::string> take() { return std::exchange(journal, {}); }
    Engine engine;
    std::vector<std::string> journal;
};

using Steps = std::vector<std::string>;

// The cases form one sequence on a single object: each starts in the state the previous one left,
// so they cannot be reordered or run alone.
TEST_F(Lifecycle, HookOrderAcrossALife) {
    struct Case {
        const char* what;
        std::function<void(Engine&, SceneObject&, Probe&)> act;
        Steps expected;
    };
    SceneObject& o = engine.createObject("o");
    Probe& p = o.add<Probe>();
    // The first case does nothing itself; it checks the entries written by the add call above.
    const std::vector<Case> cases = {
        {"added to an active object", [](Engine&, SceneObject&, Probe&) {}, {"p:created", "p:enabled"}},
        {"first frame", [](Engine& e, SceneObject&, Probe&) { e.step(0.1f); }, {"p:started", "p:frame", "p:after"}},
        {"second frame", [](Engine& e, SceneObject&, Probe&) { e.step(0.1f); }, {"p:frame", "p:after"}},
        {"disabled", [](Engine&, SceneObject&, Probe& b) { b.setEnabled(false); }, {"p:disabled"}},
        {"disabled frame", [](Engine& e, SceneObject&, Probe&) { e.step(0.1f); }, {}},
        {"enabled again: no second start", [](Engine& e, SceneObject&, Probe& b) { b.setEnabled(true); e.step(0.1f); },
         {"p:enabled", "p:frame", "p:after"}},
        {"object deactivated", [](Engine&, SceneObject& ob, Probe&) { ob.setActive(false); }, {"p:disabled"}},
        {"object reactivated", [](Engine&, SceneObject& ob, Probe&) { ob.setActive(true); }, {"p:enabled"}},
        {"destroy is deferred to the end of the frame",
         [](Engine& e, SceneObject& ob, Probe&) {
             e.destroy(ob);
             // This marker separates the request from its effect: a hook run inside destroy would
             // be recorded before it. The step that follows gives no frame or after entry, as an
             // object being destroyed gets no more frame hooks. The object is gone afterwards, so
             // this case must stay last.
             g_journal->push_back("requested");
             e.step(0.1f);
         },
         {"requested", "p:disabled", "p:destroyed"}},
    };
    for (auto& c : cases) {
        if (c.act) c.act(engine, o, p);
        EXPECT_EQ(take(), c.expected) << c.what;
    }
}

TEST_F(Lifecycle, ObjectsCreatedInactiveAreCreatedOnFirstActivation) {
    SceneObject& parent = engine.createObject("parent");
    // The parent is switched off before the child exists, so the child is inactive through the
    // hierarchy without its own flag being touched.
    parent.setActive(false);
    SceneObject& child = engine.createObject("child", &parent);
    child.add<Probe>();
    // Adding a behaviour to an inactive object runs no hook at all, not even created.
    EXPECT_EQ(take(), Steps{});
    EXPECT_FALSE(child.activeInHierarchy());
    parent.setActive(true);
    EXPECT_EQ(take(), (Steps{"p:created", "p:enabled"}));
    engine.step(0.1f);
    EXPECT_EQ(take(), (Steps{"p:started", "p:frame", "p:after"}));
}

TEST_F(Lifecycle, ABuildRunsAllCreatedHooksBeforeAnyEnabledHook) {
    // Hooks are held back until the callback returns, then run in two passes. Outside a build, add
    // runs created and enabled at once, which would give a:created, a:enabled, b:created,
    // b:enabled.
    engine.build([&] {
        for (const char* label : {"a", "b"}) {
            SceneObject& o = engine.createObject(label);
            // Probe's default label is "p", so an entry reading "a:created" shows that the hook
            // ran after this assignment.
            o.add<Probe>().label = label;  // designer values are set before any hook runs
        }
    });
    EXPECT_EQ(take(), (Steps{"a:created", "b:created", "a:enabled", "b:enabled"}));
}

TEST_F(Lifecycle, BehaviourCreatedDuringAFrameStartsBeforeItsFirstFrame) {
    struct Spawner : Behaviour {
        bool spawned = false;
        void onFrame() override {
            // Without the flag the second step would create another object and add its entries to
            // the journal.
            if (spawned) return;
            spawned = true;
            engine().createObject("late").add<Probe>("late");
        }
    };
    engine.createObject("s").add<Spawner>();
    engine.step(0.1f);
    // The new behaviour is created and enabled inside the running frame, but it gets no after hook
    // in that same step; its start waits for the next one.
    EXPECT_EQ(take(), (Steps{"late:created", "late:enabled"}));
    engine.step(0.1f);
    EXPECT_EQ(take(), (Steps{"late:started", "late:frame", "late:after"}));
}

TEST_F(Lifecycle, DestroyingAParentDestroysChildrenAndEmptiesHandles) {
    SceneObject& parent = engine.createObject("parent");
    SceneObject& child = engine.createObject("child", &parent);
    child.add<Probe>().label = "c";
    Ref<SceneObject> parentRef = parent, childRef = child;
    Ref<Probe> probeRef = *child.get<Probe>();
    // Discards the created and enabled entries, so the check after the step sees the destruction
    // alone.
    take();
    engine.destroy(parent);
    EXPECT_TRUE(childRef) << "still there until the end of the frame";
    // The request marks the children at once, while handles keep working until the flush at the
    // end of the step.
    EXPECT_TRUE(child.isBeingDestroyed());
    engine.step(0.1f);
    // The parent carries no probe, so these entries show that its destruction ran the child's
    // hooks.
    EXPECT_EQ(take(), (Steps{"c:disabled", "c:destroyed"}));
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(probeRef);
    EXPECT_EQ(engine.objectCount(), 0u);
}

TEST_F(Lifecycle, DestroyAfterADelayFollowsGameTime) {
    SceneObject& o = engine.createObject("o");
    Ref<SceneObject> ref = o;
    // The delay counts scaled time: four steps reach 0.4 s, the ten paused ones add nothing, and
    // the last step brings it to 0.5 s.
    engine.destroy(o, 0.5f);
    for (int i = 0; i < 4; ++i) engine.step(0.1f);
    EXPECT_TRUE(ref);
    engine.time().timeScale = 0;
    for (int i = 0; i < 10; ++i) engine.step(0.1f);
    EXPECT_TRUE(ref) << "a paused game keeps it";
    engine.time().timeScale = 1;
    engine.step(0.1f);
    EXPECT_FALSE(ref);
}

TEST_F(Lifecycle, DestroyingAComponentKeepsTheObject) {
    SceneObject& o = engine.createObject("o");
    Probe& p = o.add<Probe>();
    Ref<Probe> ref = p;
    take();
    engine.destroy(p);
    // Lookup and hooks follow different clocks: get stops finding the component right after the
    // request, while disabled and destroyed wait for the end of the step.
    EXPECT_EQ(o.get<Probe>(), nullptr) << "a component being destroyed is no longer found";
    engine.step(0.1f);
    EXPECT_EQ(take(), (Steps{"p:disabled", "p:destroyed"}));
    EXPECT_FALSE(ref);
    EXPECT_EQ(engine.objectCount(), 1u);
}

TEST_F(Lifecycle, AMissingReferenceStopsOnlyThatHook) {
    struct Careless : Behaviour {
        // Left empty on purpose: using -> on an empty Ref abandons the running hook and logs it.
        Ref<SceneObject> target;
        int frames = 0;
        void onFrame() override {
            ++frames;
            target->setName("x");  // empty: stops this hook
            ++frames;
        }
    };
    std::vector<std::string> lines;
    // This sink keeps info lines too, so the count of two below means one line per abandoned hook
    // and nothing else logged.
    const int sink = addLogSink([&](LogLevel, std::string_view l) { lines.emplace_back(l); });
    setLogToStderr(false);
    auto& c = engine.createObject("careless").add<Careless>();
    engine.step(0.1f);
    engine.step(0.1f);
    setLogToStderr(true);
    // The sink is removed before the assertions, because a failing ASSERT returns early and would
    // leave a sink that refers to a destroyed vector.
    removeLogSink(sink);
    // Each step reaches only the first increment. Two steps give 2, which shows both that the rest
    // of the hook was skipped and that the behaviour is still called in the next frame.
    EXPECT_EQ(c.frames, 2);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("careless"), std::string::npos);
    EXPECT_NE(lines[0].find("onFrame"), std::string::npos);
}

TEST_F(Lifecycle, FindActiveByExactNameAndBehaviourByType) {
    SceneObject& a = engine.createObject("GameController");
    // A longer name with the same beginning must not match, nor must a different case.
    engine.createObject("GameController2");
    a.add<Probe>();
    EXPECT_EQ(engine.findActive("GameController"), &a);
    EXPECT_EQ(engine.findActive("gamecontroller"), nullptr);
    EXPECT_EQ(engine.findBehaviour<Probe>(), a.get<Probe>());
    a.setActive(false);
    EXPECT_EQ(engine.findActive("GameController"), nullptr);
    // An inactive object hides its behaviours from the search by type as well.
    EXPECT_EQ(engine.findBehaviour<Probe>(), nullptr);
}

// findActive reads an index by name: it must follow renames, destroys (after the flush and
// during the frame), activation and compaction, and keep answering the oldest match first.
TEST_F(Lifecycle, FindActiveFollowsRenamesDestroysAndCreationOrder) {
    // Two objects share a name on purpose, so the checks can tell the oldest match from just any
    // match.
    SceneObject& first = engine.createObject("car");
    SceneObject& second = engine.createObject("car");
    SceneObject& parent = engine.createObject("road");
    SceneObject& child = engine.createObject("truck", &parent);
    EXPECT_EQ(engine.findActive("car"), &first);

    first.setActive(false);
    EXPECT_EQ(engine.findActive("car"), &second) << "an inactive object is skipped";
    first.setActive(true);
    EXPECT_EQ(engine.findActive("car"), &first);

    second.setName("bus");
    EXPECT_EQ(engine.findActive("bus"), &second);
    // Renaming puts this object into the "bus" entry after second, so an index that answered in
    // order of insertion would return the wrong one.
    first.setName("bus");
    EXPECT_EQ(engine.findActive("bus"), &first) << "renamed later, but created first";
    EXPECT_EQ(engine.findActive("car"), nullptr) << "no object keeps its old name";
    // Takes the old name back, so that the later destroy check on "car" is about this object.
    first.setName("car");

    parent.setActive(false);
    EXPECT_EQ(engine.findActive("truck"), nullptr) << "active in the hierarchy, not just itself";
    parent.setActive(true);
    EXPECT_EQ(engine.findActive("truck"), &child);

    engine.destroy(first);
    EXPECT_EQ(engine.findActive("car"), nullptr) << "being destroyed counts as gone at once";
    engine.destroy(parent);
    // This step flushes both destroyed objects and the child, leaving only second in the list.
    engine.step(0.1f);
    EXPECT_EQ(engine.findActive("truck"), nullptr) << "children go with their parent";

    // After the flush compacted the list, newer objects still rank by creation order.
    SceneObject& third = engine.createObject("bus");
    // Second has been called "bus" since its rename above and is older than third, so it still
    // wins.
    EXPECT_EQ(engine.findActive("bus"), &second);
    second.setName("van");
    EXPECT_EQ(engine.findActive("bus"), &third);
    third.setName("van");
    // Third took this name after second did, and creation order agrees here; the destroy below
    // then has to uncover third.
    EXPECT_EQ(engine.findActive("van"), &second);
    engine.destroy(second);
    engine.step(0.1f);
    EXPECT_EQ(engine.findActive("van"), &third);
}

// The engine walks, per pass, only behaviours whose type has that hook of its own; the split lists
// must keep creation order through destroys and types that inherit a hook from a middle base.
struct FrameOnly : Behaviour {
    explicit FrameOnly(std::string l) : label(std::move(l)) {}
    std::string label;
    void onFrame() override {
        if (g_journal) g_journal->push_back(label + ":frame");
    }
};
struct AfterOnly : Behaviour {
    explicit AfterOnly(std::string l) : label(std::move(l)) {}
    std::string label;
    void onAfterFrame() override {
        if (g_journal) g_journal->push_back(label + ":after");
    }
};
// Declares no hook itself, so its frame hook must be detected through the middle base.
struct InheritsFrame : FrameOnly {
    using FrameOnly::FrameOnly;
};
// Has no frame hooks. In the pass test below it sits between other objects and must leave their
// order alone.
struct Quiet : Behaviour {};
struct OverloadsFrame : Behaviour {
    void onFrame(int) {}
};
// A mask of 0 keeps a type out of both frame passes. A hook missing from the mask would mean the
// engine never calls it, so a wrong answer is caught here at compile time.
static_assert(detail::frameHooksOf<Quiet>() == 0);
static_assert(detail::frameHooksOf<FrameOnly>() == detail::kOnFrame);
static_assert(detail::frameHooksOf<AfterOnly>() == detail::kOnAfterFrame);
static_assert(detail::frameHooksOf<InheritsFrame>() == detail::kOnFrame);
static_assert(detail::frameHooksOf<Probe>() == (detail::kOnFrame | detail::kOnAfterFrame));
// An overload hides the hook's name: counted as having both rather than guessed.
static_assert(detail::frameHooksOf<OverloadsFrame>() & detail::kOnFrame);

TEST_F(Lifecycle, FramePassesKeepCreationOrderAcrossHookKindsAndDestroys) {
    engine.createObject("a").add<FrameOnly>("a");
    SceneObject& b = engine.createObject("b");
    b.add<AfterOnly>("b");
    engine.createObject("q").add<Quiet>();
    SceneObject& c = engine.createObject("c");
    c.add<Probe>("c");
    engine.createObject("d").add<InheritsFrame>("d");
    engine.createObject("e").add<AfterOnly>("e");
    // The first step also records created, enabled and started entries. They are dropped, so the
    // next step shows the frame passes alone.
    engine.step(0.1f);
    take();
    engine.step(0.1f);
    // The frame pass finishes for all behaviours before the after pass begins, and each pass
    // follows creation order. Probe "c" appears in both.
    EXPECT_EQ(take(), (Steps{"a:frame", "c:frame", "d:frame", "b:after", "c:after", "e:after"}));
    engine.destroy(b);
    // Only the component goes here, while b is destroyed as a whole object; both ways must remove
    // entries from the split lists.
    engine.destroy(*c.get<Probe>());
    engine.step(0.1f);
    take();
    // Added after the removals, f must come last in both passes and not take a place freed by b or
    // c.
    engine.createObject("f").add<Probe>("f");
    engine.step(0.1f);
    take();
    engine.step(0.1f);
    EXPECT_EQ(take(), (Steps{"a:frame", "d:frame", "f:frame", "e:after", "f:after"}));
}

}  // namespace
}  // namespace vt
