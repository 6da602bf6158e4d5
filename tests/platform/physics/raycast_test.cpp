// Ray casts: the nearest hit, exact box edges, distance limits, triggers, switched-off colliders,
// and what a cast sees between steps.
#include <functional>

#include "physics_fixture.h"
#include "platform/core/log.h"

namespace vt::test {
namespace {

class RayCasts : public PhysicsScene {};

TEST_F(RayCasts, NearestColliderWinsWithPointNormalAndDistance) {
    box("Far", {0, 0, 15});
    SceneObject& near = box("Near", {0, 0, 5});
    box("Middle", {0, 0, 10});
    step();
    const auto hit = physics().raycast({{0, 0, 0}, {0, 0, 1}});
    ASSERT_TRUE(hit);
    EXPECT_EQ(&hit->collider->object(), &near);
    EXPECT_NEAR(hit->distance, 4.5f, 1e-4);
    EXPECT_NEAR(hit->point.z, 4.5f, 1e-4);
    EXPECT_NEAR(hit->normal.z, -1, 1e-4);

    const auto all = physics().raycastAll({{0, 0, 0}, {0, 0, 1}});
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].collider->object().name(), "Near");
    EXPECT_EQ(all[1].collider->object().name(), "Middle");
    EXPECT_EQ(all[2].collider->object().name(), "Far");
    EXPECT_NEAR(all[2].distance, 14.5f, 1e-4);

    EXPECT_FALSE(physics().raycast({{0, 0, 0}, {0, 0, 1}}, 4.4f)) << "beyond the distance limit";
    EXPECT_TRUE(physics().raycast({{0, 0, 0}, {0, 0, 1}}, 4.6f));
    EXPECT_FALSE(physics().raycast({{0, 0, 0}, {0, 0, -1}})) << "nothing behind";
    const auto fromInside = physics().raycast({{0, 0, 5}, {0, 0, 1}});
    ASSERT_TRUE(fromInside);
    EXPECT_EQ(fromInside->collider->object().name(), "Middle") << "a ray does not hit the box it starts in";
}

TEST_F(RayCasts, RaysJustOutsideABoxEdgeMiss) {
    struct Case {
        const char* what;
        Vec3 rotation;
        float x;  // the ray runs along z at this x (and y = 0.4, near the top edge too)
        bool hits;
    };
    const float diagonal = 0.70710678f;  // half the diagonal of a unit box turned 45 degrees
    const Case cases[] = {
        {"inside the face", {0, 0, 0}, 0.499f, true},
        {"1 mm outside", {0, 0, 0}, 0.501f, false},
        {"5 mm outside", {0, 0, 0}, 0.505f, false},
        {"3 cm outside", {0, 0, 0}, 0.53f, false},
        {"turned box, inside the corner", {0, 45, 0}, diagonal - 0.002f, true},
        {"turned box, 2 mm past the corner", {0, 45, 0}, diagonal + 0.002f, false},
    };
    for (const Case& c : cases) {
        Engine local;
        SceneObject& b = makeBox(local, "Box", {0, 0, 10});
        b.setEulerAngles(c.rotation);
        local.step(kDt);
        auto& world = local.module<PhysicsWorld>();
        const bool hit = bool(world.raycast({{c.x, 0.4f, 0}, {0, 0, 1}}));
        EXPECT_EQ(hit, c.hits) << c.what;
        const bool hitFromSide = bool(world.raycast({{-5, 0.4f, 10 + c.x}, {1, 0, 0}}));
        EXPECT_EQ(hitFromSide, c.hits) << c.what << " (ray along x)";
    }
}

TEST_F(RayCasts, TriggersAreHitUnlessIgnored) {
    box("Zone", {0, 0, 5}, {.trigger = true});
    box("Wall", {0, 0, 10});
    step();
    const Ray ray{{0, 0, 0}, {0, 0, 1}};
    EXPECT_EQ(physics().raycast(ray)->collider->object().name(), "Zone");
    EXPECT_EQ(physics().raycast(ray, 100, TriggerHits::Ignore)->collider->object().name(), "Wall");
    EXPECT_EQ(physics().raycastAll(ray, 100, TriggerHits::Ignore).size(), 1u);
}

TEST_F(RayCasts, SeeCollidersAsTheyAreSwitchedBetweenSteps) {
    SceneObject& front = box("Front", {0, 0, 5});
    box("Back", {0, 0, 10});
    step();
    const Ray ray{{0, 0, 0}, {0, 0, 1}};
    auto nearest = [&] {
        auto h = physics().raycast(ray);
        return h ? h->collider->object().name() : std::string("none");
    };
    front.get<Collider>()->setEnabled(false);
    EXPECT_EQ(nearest(), "Back") << "disabled: not hit at once";
    front.get<Collider>()->setEnabled(true);
    EXPECT_EQ(nearest(), "Front");
    front.setActive(false);
    EXPECT_EQ(nearest(), "Back");
    front.setActive(true);

    // A collider made after the step is seen at once; so is a new size.
    SceneObject& added = box("Added", {0, 0, 2});
    EXPECT_EQ(nearest(), "Added");
    added.get<BoxCollider>()->setSize({1, 1, 3});
    EXPECT_NEAR(physics().raycast(ray)->distance, 0.5f, 1e-4);

    // A moved object is seen from the next step, or at once after syncTransforms.
    added.setPosition({0, 0, 20});
    EXPECT_EQ(nearest(), "Added");
    physics().syncTransforms();
    EXPECT_EQ(nearest(), "Front");
    engine.destroy(front);
    EXPECT_EQ(nearest(), "Back") << "being destroyed: not hit";
}

// A collider left alone for many steps is not re-read each step; whatever moves or reshapes it,
// itself or through an ancestor, must still reach the collision world at the next step.
TEST_F(RayCasts, CollidersAtRestFollowEveryChangeOfTheirPose) {
    struct Case {
        const char* what;
        std::function<void(SceneObject& parent, SceneObject& child)> change;
        float distance;  // of the ray along +z from the origin, after the change
    };
    const std::vector<Case> cases = {
        {"nothing", [](SceneObject&, SceneObject&) {}, 4.5f},
        {"the parent moved", [](SceneObject& p, SceneObject&) { p.setPosition({0, 0, 3}); }, 7.5f},
        {"the parent scaled", [](SceneObject& p, SceneObject&) { p.setLocalScale({1, 1, 2}); }, 9.0f},
        {"the parent turned", [](SceneObject& p, SceneObject&) { p.setEulerAngles({0, 180, 0}); }, 1e9f},
        {"resized", [](SceneObject&, SceneObject& c) { c.get<BoxCollider>()->setSize({1, 1, 3}); }, 3.5f},
        {"taken off a moved parent", [this](SceneObject& p, SceneObject& c) {
             p.setPosition({0, 0, 3});
             step();
             c.setParent(nullptr, false);  // back at its local place
         }, 4.5f},
    };
    for (const Case& k : cases) {
        SceneObject& parent = engine.createObject("Parent");
        SceneObject& child = box("Child", {0, 0, 5}, {.parent = &parent});
        step(5);
        k.change(parent, child);
        step();
        const auto hit = physics().raycast({{0, 0, 0}, {0, 0, 1}});
        if (k.distance > 1e8f) {
            EXPECT_FALSE(hit) << k.what;
        } else {
            ASSERT_TRUE(hit) << k.what;
            EXPECT_NEAR(hit->distance, k.distance, 1e-4) << k.what;
        }
        engine.destroy(parent);
        engine.destroy(child);
        step();
    }
}

TEST_F(RayCasts, FarOriginsKeepTheirPrecisionAndBadRaysAreRefused) {
    box("Target", {0, 0, 0});
    step();
    const auto far = physics().raycast({{0, 0, -5000}, {0, 0, 1}});
    ASSERT_TRUE(far);
    EXPECT_NEAR(far->distance, 4999.5f, 2e-3);
    // A direction that is not unit length is normalised.
    const auto scaled = physics().raycast({{0, 0, -10}, {0, 0, 3}});
    ASSERT_TRUE(scaled);
    EXPECT_NEAR(scaled->distance, 9.5f, 1e-4);

    std::vector<std::string> warnings;
    const int sink = addLogSink([&](LogLevel level, std::string_view line) {
        if (level == LogLevel::Warning) warnings.emplace_back(line);
    });
    setLogToStderr(false);
    EXPECT_FALSE(physics().raycast({{0, 0, -10}, {0, 0, 0}}));
    EXPECT_FALSE(physics().raycast({{0, 0, -10}, {0, 0, 1}}, std::nanf("")));
    EXPECT_TRUE(physics().raycastAll({{std::nanf(""), 0, -10}, {0, 0, 1}}).empty());
    setLogToStderr(true);
    removeLogSink(sink);
    EXPECT_EQ(warnings.size(), 3u);
}

}  // namespace
}  // namespace vt::test
