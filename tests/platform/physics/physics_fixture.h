/*
 * Builds boxes in an engine's scene and turns the contact hooks they receive into lines of text
 * that a test compares with a list. A listener is attached to an object before the step whose
 * contacts matter; stepping the engine runs the hooks, which append to one shared journal. Reading
 * the journal also empties it, so a check covers only what came after the previous one.
 */
#pragma once
// Small scenes of boxes, and a journal of the contact hooks each behaviour heard.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/physics/physics.h"

namespace vt::test {

using Journal = std::vector<std::string>;

// Writes "<own object> <hook> <other collider's object>".
struct Listener : Behaviour {
    // Not owned, and used without a null check, so it must be set before the first hook runs.
    Journal* journal = nullptr;
    // A copy of the newest collision, kept for tests to examine after the step; trigger hooks
    // leave it alone.
    Collision last;
    void note(const char* hook, const Collider& other) {
        journal->push_back(object().name() + " " + hook + " " + other.object().name());
    }
    void onTriggerEntered(Collider& other) override { note("enter", other); }
    void onTriggerLeft(Collider& other) override { note("leave", other); }
    void onCollided(const Collision& c) override {
        last = c;
        note("hit", *c.other);
    }
};

struct Box {
    bool trigger = false;
    bool body = false;
    Vec3 size{1};
    SceneObject* parent = nullptr;
};

inline SceneObject& makeBox(Engine& engine, const std::string& name, Vec3 position, Box b = {}) {
    SceneObject& o = engine.createObject(name, b.parent);
    o.setPosition(position);
    auto& c = o.add<BoxCollider>();
    c.setSize(b.size);
    c.setTrigger(b.trigger);
    if (b.body) o.add<RigidBody>();
    return o;
}

inline Listener& listen(SceneObject& o, Journal& journal) {
    auto& l = o.add<Listener>();
    l.journal = &journal;
    return l;
}

// The journal since the last call, sorted: the order between receivers is not promised.
inline Journal take(Journal& journal) {
    Journal out = std::exchange(journal, {});
    // Expected lists must therefore be written in alphabetical order.
    std::sort(out.begin(), out.end());
    return out;
}

class PhysicsScene : public ::testing::Test {
protected:
    // At this step a body moving at speed 1 covers 0.02.
    static constexpr float kDt = 1.0f / 50.0f;
    SceneObject& box(const std::string& name, Vec3 position, Box b = {}) { return makeBox(engine, name, position, b); }
    // The qualifier is needed because this member hides the free function of the same name.
    Listener& listen(SceneObject& o) { return test::listen(o, journal); }
    Journal heard() { return take(journal); }
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine.step(kDt);
    }
    PhysicsWorld& physics() { return engine.module<PhysicsWorld>(); }

    Engine engine;
    Journal journal;
};

}  // namespace vt::test
