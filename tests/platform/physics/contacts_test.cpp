// Contact events: who hears which hook, touching versus near, stale contacts, and colliders that
// are switched off or destroyed while touching or while events are being handed out.
#include <functional>
#include <random>
#include <set>
#include <tuple>

#include "physics_fixture.h"

namespace vt::test {
namespace {

TEST(Contacts, WhoHearsWhatOnEnterAndOnSeparation) {
    struct Case {
        const char* what;
        // Builds overlapping colliders with listeners; returns the object to pull away.
        std::function<SceneObject&(Engine&, Journal&)> build;
        Journal onEnter, onSeparation;
    };
    const std::vector<Case> cases = {
        {"a body enters a trigger without one",
         [](Engine& e, Journal& j) -> SceneObject& {
             listen(makeBox(e, "T", {0, 0, 0}, {.trigger = true}), j);
             return listen(makeBox(e, "B", {0.9f, 0, 0}, {.body = true}), j).object();
         },
         {"B enter T", "T enter B"}, {"B leave T", "T leave B"}},
        {"two bodies collide",
         [](Engine& e, Journal& j) -> SceneObject& {
             listen(makeBox(e, "A", {0, 0, 0}, {.body = true}), j);
             return listen(makeBox(e, "B", {0.9f, 0, 0}, {.body = true}), j).object();
         },
         {"A hit B", "B hit A"}, {}},
        {"a body hits a solid without one",
         [](Engine& e, Journal& j) -> SceneObject& {
             listen(makeBox(e, "S", {0, 0, 0}), j);
             return listen(makeBox(e, "B", {0.9f, 0, 0}, {.body = true}), j).object();
         },
         {"B hit S", "S hit B"}, {}},
        {"the collider's object and its body's object both hear, once each",
         [](Engine& e, Journal& j) -> SceneObject& {
             listen(makeBox(e, "T", {0, 0, 0}, {.trigger = true}), j);
             SceneObject& bike = e.createObject("P");
             bike.add<RigidBody>();
             listen(bike, j);
             listen(makeBox(e, "C", {0.9f, 0, 0}, {.parent = &bike}), j);
             return bike;
         },
         {"C enter T", "P enter T", "T enter C"}, {"C leave T", "P leave T", "T leave C"}},
        {"a child collider of a body hits a solid",
         [](Engine& e, Journal& j) -> SceneObject& {
             listen(makeBox(e, "S", {0, 0, 0}), j);
             SceneObject& car = e.createObject("P");
             car.add<RigidBody>();
             listen(car, j);
             listen(makeBox(e, "C", {0.9f, 0, 0}, {.parent = &car}), j);
             return car;
         },
         {"C hit S", "P hit S", "S hit C"}, {}},
        {"two triggers, one with a body",
         [](Engine& e, Journal& j) -> SceneObject& {
             listen(makeBox(e, "T", {0, 0, 0}, {.trigger = true}), j);
             return listen(makeBox(e, "U", {0.9f, 0, 0}, {.trigger = true, .body = true}), j).object();
         },
         {"T enter U", "U enter T"}, {"T leave U", "U leave T"}},
        {"neither side has a body: silent",
         [](Engine& e, Journal& j) -> SceneObject& {
             listen(makeBox(e, "T", {0, 0, 0}, {.trigger = true}), j);
             return listen(makeBox(e, "S", {0.9f, 0, 0}), j).object();
         },
         {}, {}},
        {"two colliders of one body: silent",
         [](Engine& e, Journal& j) -> SceneObject& {
             SceneObject& car = e.createObject("P");
             car.add<RigidBody>();
             listen(car, j);
             listen(makeBox(e, "Zone", {0, 0, 0}, {.trigger = true, .parent = &car}), j);
             listen(makeBox(e, "Shell", {0.9f, 0, 0}, {.parent = &car}), j);
             return car;
         },
         {}, {}},
    };
    for (const Case& c : cases) {
        Engine engine;
        Journal journal;
        SceneObject& mover = c.build(engine, journal);
        engine.step(0.02f);
        EXPECT_EQ(take(journal), c.onEnter) << c.what;
        engine.step(0.02f);
        EXPECT_EQ(take(journal), Journal{}) << c.what << ": still touching reports nothing";
        mover.translate({0, 5, 0}, Space::World);
        engine.step(0.02f);
        EXPECT_EQ(take(journal), c.onSeparation) << c.what;
    }
}

TEST_F(PhysicsScene, CollisionCarriesContactsFromEachSidesView) {
    Listener& a = listen(box("A", {0, 0, 0}, {.body = true}));
    a.object().get<RigidBody>()->setVelocity({1, 0, 0});
    Listener& b = listen(box("B", {1.0f, 0, 0}, {.body = true}));
    step();  // A moves 0.02 into B
    ASSERT_EQ(heard(), (Journal{"A hit B", "B hit A"}));

    const Collision& ca = a.last;
    EXPECT_EQ(ca.other, b.object().get<Collider>());
    EXPECT_EQ(ca.otherObject, &b.object());
    EXPECT_EQ(ca.otherBody, b.object().get<RigidBody>());
    EXPECT_EQ(ca.ownCollider, a.object().get<Collider>());
    ASSERT_GT(ca.contacts().size(), 0u);
    for (const ContactPoint& p : ca.contacts()) {
        EXPECT_NEAR(p.normal.x, -1, 1e-4) << "points from the other side toward the receiver";
        EXPECT_NEAR(p.point.x, 0.51f, 0.02f);
        EXPECT_NEAR(p.separation, -0.02f, 1e-3);
    }
    EXPECT_NEAR(ca.relativeVelocity.x, 1, 1e-6);
    ASSERT_GT(b.last.contacts().size(), 0u);
    EXPECT_NEAR(b.last.contacts()[0].normal.x, 1, 1e-4);
    EXPECT_NEAR(b.last.relativeVelocity.x, -1, 1e-6);
}

TEST_F(PhysicsScene, TouchingMeansOverlapOrExactContactNeverAGap) {
    // Boxes square to the world and boxes turned a quarter (the same shapes in space) are decided
    // by different tests; triggers and solids too. Every way must give the same answers, right
    // down to gaps and overlaps far thinner than a millimetre.
    const float gaps[] = {-0.1f, -0.002f, -0.0005f, 0.0f, 0.0005f, 0.001f, 0.05f, 0.1f};
    Journal expected;
    float x = 0;
    for (const bool turned : {false, true})
        for (const bool trigger : {true, false})
            for (const float gap : gaps) {
                const std::string tag = std::to_string(gap) + (turned ? "t" : "s") + (trigger ? "T" : "S");
                SceneObject& zone = box("Z" + tag, {x, 0, 0}, {.trigger = trigger});
                listen(zone);
                SceneObject& car = box("B" + tag, {x + 1 + gap, 0, 0}, {.body = true});
                if (turned) {
                    zone.setEulerAngles({0, 90, 0});
                    car.setEulerAngles({0, 90, 0});
                }
                if (gap <= 0) expected.push_back("Z" + tag + (trigger ? " enter B" : " hit B") + tag);
                x += 10;
            }
    step();
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(heard(), expected);
}

TEST_F(PhysicsScene, BoxesMovedApartByWritingPositionsStopReporting) {
    listen(box("T", {0, 0, 0}, {.trigger = true}));
    SceneObject& b = box("B", {0.9f, 0, 0}, {.body = true});
    SceneObject& s = box("S", {0, 0, 3});
    SceneObject& c = box("C", {0.9f, 0, 3}, {.body = true});
    listen(s);
    step();
    ASSERT_EQ(heard(), (Journal{"S hit C", "T enter B"}));

    b.setPosition({1.07f, 0, 0});
    c.setPosition({1.07f, 0, 3});
    step();
    EXPECT_EQ(heard(), (Journal{"T leave B"}));
    EXPECT_EQ(physics().touchingPairCount(), 0u);

    // Jiggle both movers 5-10 cm clear of their partners, turning them about the axis of the gap.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> gap(0.05f, 0.1f), angle(0, 360), slide(-0.3f, 0.3f);
    for (int i = 0; i < 300; ++i) {
        b.setPosition({1 + gap(rng), slide(rng), slide(rng)});
        b.setEulerAngles({angle(rng), 0, 0});
        c.setPosition({1 + gap(rng), slide(rng), 3 + slide(rng)});
        step();
    }
    EXPECT_EQ(heard(), Journal{});

    // A collision that broke reports again when the boxes meet again.
    c.setEulerAngles({0, 0, 0});
    c.setPosition({0.95f, 0, 3});
    step();
    EXPECT_EQ(heard(), (Journal{"S hit C"}));
}

TEST(Contacts, ColliderSwitchedOffWhileTouchingLeavesWithoutALeaveEvent) {
    struct Case {
        const char* what;
        std::function<void(Engine&, SceneObject&)> off;
        std::function<void(Engine&, SceneObject&)> on;  // brings a collider back; null when gone for good
    };
    const std::vector<Case> cases = {
        {"collider disabled", [](Engine&, SceneObject& o) { o.get<Collider>()->setEnabled(false); },
         [](Engine&, SceneObject& o) { o.get<Collider>()->setEnabled(true); }},
        {"object deactivated", [](Engine&, SceneObject& o) { o.setActive(false); },
         [](Engine&, SceneObject& o) { o.setActive(true); }},
        {"collider removed", [](Engine& e, SceneObject& o) { e.destroy(*o.get<Collider>()); },
         [](Engine&, SceneObject& o) { o.add<BoxCollider>(); }},
        {"object destroyed", [](Engine& e, SceneObject& o) { e.destroy(o); }, nullptr},
    };
    for (const Case& c : cases) {
        Engine engine;
        Journal journal;
        listen(makeBox(engine, "T", {0, 0, 0}, {.trigger = true}), journal);
        SceneObject& b = makeBox(engine, "B", {0.5f, 0, 0}, {.body = true});
        engine.step(0.02f);
        ASSERT_EQ(take(journal), Journal{"T enter B"}) << c.what;
        c.off(engine, b);
        engine.step(0.02f);
        engine.step(0.02f);
        EXPECT_EQ(take(journal), Journal{}) << c.what;
        EXPECT_EQ(engine.module<PhysicsWorld>().touchingPairCount(), 0u) << c.what;
        if (!c.on) continue;
        c.on(engine, b);
        engine.step(0.02f);
        EXPECT_EQ(take(journal), Journal{"T enter B"}) << c.what << ": back while still overlapping";
    }
}

struct DestroyOtherOnHit : Behaviour {
    void onCollided(const Collision& c) override { engine().destroy(*c.otherObject); }
};
struct DestroySelfOnHit : Behaviour {
    void onCollided(const Collision&) override { engine().destroy(object()); }
};
struct DisableOwnColliderOnHit : Behaviour {
    void onCollided(const Collision& c) override { c.ownCollider->setEnabled(false); }
};

TEST_F(PhysicsScene, HandlerDestroyingTheOtherObjectDuringDispatch) {
    SceneObject& a = box("A", {0, 0, 0}, {.body = true});
    listen(a);
    a.add<DestroyOtherOnHit>();
    listen(box("B", {0.9f, 0, 0}, {.body = true}));
    listen(box("C", {1.8f, 0, 0}, {.trigger = true}));  // touches B only
    const std::size_t before = engine.objectCount();
    step();
    // B is being destroyed when its turn comes: its behaviours hear nothing, but C still learns
    // that B entered, and the collider it is handed is still whole.
    EXPECT_EQ(heard(), (Journal{"A hit B", "C enter B"}));
    EXPECT_EQ(engine.objectCount(), before - 1);
    step(3);
    EXPECT_EQ(heard(), Journal{});
    EXPECT_EQ(physics().colliderCount(), 2u);
}

TEST_F(PhysicsScene, EventsOfAStepReachBothSidesWhateverTheFirstHandlerDid) {
    // Two bodies that each destroy themselves on contact both go.
    box("A", {0, 0, 0}, {.body = true}).add<DestroySelfOnHit>();
    box("B", {0.9f, 0, 0}, {.body = true}).add<DestroySelfOnHit>();
    const std::size_t before = engine.objectCount();
    step();
    EXPECT_EQ(engine.objectCount(), before - 2);

    // A body that switches its own collider off on contact: the other side still hears this
    // step's contact, and nothing more comes while it stays off.
    SceneObject& bike = box("Bike", {0, 0, 5}, {.body = true});
    bike.add<DisableOwnColliderOnHit>();
    listen(bike);
    listen(box("Car", {0.9f, 0, 5}, {.body = true}));
    step();
    EXPECT_EQ(heard(), (Journal{"Bike hit Car", "Car hit Bike"}));
    step(3);
    EXPECT_EQ(heard(), Journal{});
}

TEST_F(PhysicsScene, OwnershipFollowsRigidBodiesAndParents) {
    listen(box("Zone", {0, 0, 0}, {.trigger = true}));
    SceneObject& car = box("Car", {0.9f, 0, 0});
    step();
    EXPECT_EQ(heard(), Journal{}) << "no body on either side";

    // A vehicle that gives itself a body when it starts begins to report.
    RigidBody& body = car.add<RigidBody>();
    step();
    EXPECT_EQ(heard(), (Journal{"Zone enter Car"}));

    // Its body removed, the pair is dropped without a leave event.
    engine.destroy(body);
    step(2);
    EXPECT_EQ(heard(), Journal{});

    // Reparented under an object with a body, it belongs to that body.
    SceneObject& bike = engine.createObject("Bike");
    bike.add<RigidBody>();
    listen(bike);
    car.setParent(&bike);
    step();
    EXPECT_EQ(heard(), (Journal{"Bike enter Zone", "Zone enter Car"}));
    EXPECT_EQ(car.get<Collider>()->attachedBody(), bike.get<RigidBody>());
}

TEST_F(PhysicsScene, ABodyAddedOrRemovedOnAParentReachesColliderBelowIt) {
    listen(box("Zone", {0, 0, 0}, {.trigger = true}));
    SceneObject& car = engine.createObject("Car");
    SceneObject& frame = engine.createObject("Frame", &car);
    SceneObject& door = box("Door", {0.9f, 0, 0});
    door.setParent(&frame);
    step();
    EXPECT_EQ(heard(), Journal{});

    // A body two levels up, added while a body comes and goes elsewhere, owns the collider.
    SceneObject& other = box("Other", {50, 0, 0});
    RigidBody& passing = other.add<RigidBody>();
    RigidBody& body = car.add<RigidBody>();
    engine.destroy(passing);
    step();
    EXPECT_EQ(heard(), (Journal{"Zone enter Door"}));
    EXPECT_EQ(door.get<Collider>()->attachedBody(), &body);

    // Gone again: the pair is dropped without a word, and a new body brings it back.
    engine.destroy(body);
    step(2);
    EXPECT_EQ(heard(), Journal{});
    frame.add<RigidBody>();
    step();
    EXPECT_EQ(heard(), (Journal{"Zone enter Door"}));
}

// A crowd of movers on a line, some of them flipping between trigger and solid: every step's
// events are exactly the pairs that came or went, leaves before enters, each in pair order.
TEST_F(PhysicsScene, ACrowdReportsEachChangeOnceLeavesFirstInPairOrder) {
    constexpr int kBoxes = 14;
    std::mt19937 rng(11);
    std::uniform_int_distribution<int> slot(0, 24), pick(0, kBoxes - 1);
    std::vector<SceneObject*> boxes;
    std::vector<int> at(kBoxes);
    std::vector<bool> trigger(kBoxes);
    for (int i = 0; i < kBoxes; ++i) {
        trigger[std::size_t(i)] = i % 3 != 0;
        at[std::size_t(i)] = slot(rng);
        // Names sort as the boxes were made, which is pair order.
        const std::string name = std::string(1, char('a' + i));
        boxes.push_back(&box(name, {0.3f * float(at[std::size_t(i)]), 0, 0}, {.trigger = trigger[std::size_t(i)], .body = true}));
        listen(*boxes.back());
    }
    // Box size 1 on a 0.3 grid: apart by 1.2 or overlapping by 0.1 or more, never on the edge.
    std::set<std::tuple<int, int, bool>> was;
    for (int frame = 0; frame < 120; ++frame) {
        std::set<std::tuple<int, int, bool>> now;
        for (int i = 0; i < kBoxes; ++i)
            for (int j = i + 1; j < kBoxes; ++j)
                if (std::abs(at[std::size_t(i)] - at[std::size_t(j)]) <= 3)
                    now.insert({i, j, trigger[std::size_t(i)] || trigger[std::size_t(j)]});
        Journal expected;
        const auto name = [&](int i) { return boxes[std::size_t(i)]->name(); };
        for (const auto& [i, j, t] : was)
            if (t && !now.count({i, j, t})) {
                expected.push_back(name(i) + " leave " + name(j));
                expected.push_back(name(j) + " leave " + name(i));
            }
        for (const auto& [i, j, t] : now)
            if (!was.count({i, j, t})) {
                expected.push_back(name(i) + (t ? " enter " : " hit ") + name(j));
                expected.push_back(name(j) + (t ? " enter " : " hit ") + name(i));
            }
        step();
        ASSERT_EQ(std::exchange(journal, {}), expected) << "frame " << frame;
        ASSERT_EQ(physics().touchingPairCount(), now.size()) << "frame " << frame;
        was = now;
        for (int k = 0; k < 4; ++k) {
            const int i = pick(rng);
            at[std::size_t(i)] = std::clamp(at[std::size_t(i)] + int(rng() % 9) - 4, 0, 24);
            boxes[std::size_t(i)]->setPosition({0.3f * float(at[std::size_t(i)]), 0, 0});
        }
        if (frame % 5 == 0) {
            const int i = pick(rng);
            trigger[std::size_t(i)] = !trigger[std::size_t(i)];
            boxes[std::size_t(i)]->get<BoxCollider>()->setTrigger(trigger[std::size_t(i)]);
        }
    }
}

TEST_F(PhysicsScene, PairsAreToldRightAfterEarlierCollidersAreRemoved) {
    // Removing a collider moves the scene's last one into its place, and new ones take the places
    // freed at the end. The trigger pair made after the removed ones must still be judged on its
    // own boxes: still touching is silent, 3 cm apart (near enough that the broadphase bounds
    // still meet) is a leave, and back again an enter.
    SceneObject& first = box("first", {50, 0, 0}, {.body = true});
    SceneObject& second = box("second", {60, 0, 0}, {.body = true});
    listen(box("zone", {0, 0, 0}, {.trigger = true}));
    SceneObject& car = box("car", {0.5f, 0, 0}, {.body = true});
    listen(car);
    step();
    EXPECT_EQ(heard(), (Journal{"car enter zone", "zone enter car"}));
    engine.destroy(first);
    engine.destroy(second);
    step();
    box("third", {70, 0, 0}, {.body = true});
    box("fourth", {80, 0, 0}, {.body = true});
    step();
    EXPECT_EQ(heard(), Journal{});
    car.setPosition({1.03f, 0, 0});
    step();
    EXPECT_EQ(heard(), (Journal{"car leave zone", "zone leave car"}));
    car.setPosition({0.5f, 0, 0});
    step();
    EXPECT_EQ(heard(), (Journal{"car enter zone", "zone enter car"}));
}

}  // namespace
}  // namespace vt::test
