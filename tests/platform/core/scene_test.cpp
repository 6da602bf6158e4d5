// Templates, scene loading by name, objects that survive loads, and the transform conventions.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace vt {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// seenAtCreation starts at -1 and copies designerValue when onCreated runs, so it shows which of
// the two came first. A 7 there means the template's builder had already set its value.
struct Counter : Behaviour {
    static inline int created = 0;
    float designerValue = 0;
    float seenAtCreation = -1;
    void onCreated() override {
        ++created;
        seenAtCreation = designerValue;
    }
};

// The builder sets designerValue after add has returned, so an instance sees 7 in onCreated only
// if that call is held back until the builder is done. The wheel's position is local to the root
// and follows whatever pose an instance is given.
const Template& carTemplate(Engine& e) {
    return e.templates().add("car", [](Engine& eng) -> SceneObject& {
        SceneObject& root = eng.createObject("car");
        root.setPosition({1, 0, 5});
        root.setEulerAngles({0, 90, 0});
        root.setTag("trafficCar");
        eng.createObject("wheel", &root).setLocalPosition({0, 0, 1});
        root.add<Counter>().designerValue = 7;
        return root;
    });
}

TEST(TemplateTest, InstancesAreFreshTreesThatRememberTheirTemplate) {
    Engine engine;
    const Template& car = carTemplate(engine);
    SceneObject& a = engine.instantiate(car);
    EXPECT_EQ(a.sourceTemplate(), &car);
    EXPECT_EQ(a.position(), Vec3(1, 0, 5)) << "at the template's own pose";
    EXPECT_FLOAT_EQ(a.get<Counter>()->seenAtCreation, 7) << "designer values are set before onCreated";
    SceneObject& b = engine.instantiate(car, {-3, 0, 400}, Quat(1, 0, 0, 0));
    EXPECT_EQ(b.position(), Vec3(-3, 0, 400));
    ASSERT_NE(b.findChild("wheel"), nullptr);
    // The identity rotation replaces the template's yaw of 90 degrees, so the wheel's local offset
    // of 1 lies along world z: 400 + 1 = 401. Had the yaw stayed, the offset would point along x
    // and z would be 400.
    EXPECT_NEAR(b.findChild("wheel")->position().z, 401, 1e-4);
    a.setPosition({9, 9, 9});
    // The copy takes the pose a has now, (9, 9, 9), and not the template's (1, 0, 5).
    SceneObject* copy = engine.instantiateCopy(a);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->position(), Vec3(9, 9, 9));
    EXPECT_EQ(copy->tag(), "trafficCar");
    EXPECT_NE(copy, &a);

    setLogToStderr(false);
    // An object that was not instantiated from a template has nothing to be rebuilt from, so the
    // result is null and callers must check for it.
    EXPECT_EQ(engine.instantiateCopy(engine.createObject("loose")), nullptr);
    setLogToStderr(true);
}

TEST(SceneTest, LoadsByNameReplaceTheSceneButKeepSurvivors) {
    Engine engine;
    engine.scenes().add("Title", [](Engine& e) { e.createObject("TitleLabel"); });
    engine.scenes().add("Game", [](Engine& e) { e.createObject("GameController"); });
    ASSERT_TRUE(engine.loadSceneNow("Title"));
    SceneObject& manager = engine.createObject("Manager");
    manager.keepAcrossScenes();
    // A Ref turns false once its object is gone, so it can be asked after the load, where a plain
    // reference to a destroyed object would dangle.
    Ref<SceneObject> managerRef = manager;

    EXPECT_TRUE(engine.loadScene("Game"));
    EXPECT_NE(engine.findActive("TitleLabel"), nullptr) << "replaced on the next frame, not now";
    engine.step(kFrame);
    EXPECT_EQ(engine.findActive("TitleLabel"), nullptr);
    EXPECT_NE(engine.findActive("GameController"), nullptr);
    EXPECT_TRUE(managerRef);
    EXPECT_EQ(engine.sceneName(), "Game");

    std::vector<std::string> errors;
    // Only errors are kept, so the count of one below means that the refused name is reported once
    // and that the following step adds no second error. The lambda holds the vector by reference,
    // so the sink must be removed while the vector still exists.
    const int sink = addLogSink([&](LogLevel l, std::string_view line) {
        if (l == LogLevel::Error) errors.emplace_back(line);
    });
    setLogToStderr(false);
    EXPECT_FALSE(engine.loadScene("NoSuchScene"));
    engine.step(kFrame);
    setLogToStderr(true);
    removeLogSink(sink);
    EXPECT_EQ(engine.sceneName(), "Game") << "an unknown name leaves the scene as it is";
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("NoSuchScene"), std::string::npos);
}

TEST(SceneTest, ABackgroundLoadReportsProgressWhileTheOldSceneRuns) {
    Engine engine;
    int prepared = 0;
    engine.scenes().add("Logo", [](Engine& e) { e.createObject("Logo"); });
    // The scene's builder comes first, then its list of preparation steps. With four steps run one
    // to a frame, progress goes 1/4, 2/4, 3/4, 4/4.
    SceneDefinition game{[](Engine& e) { e.createObject("GameController"); },
                         {[&](Engine&) { ++prepared; }, [&](Engine&) { ++prepared; }, [&](Engine&) { ++prepared; },
                          [&](Engine&) { ++prepared; }}};
    engine.scenes().add("Game", game);
    engine.loadSceneNow("Logo");
    auto load = engine.loadSceneInBackground("Game");
    std::vector<float> progress;
    int framesWithOldScene = 0;
    // The name is read again after each step, so the frame that switches to Game records no
    // progress: four frames record one value each and the fifth switches. The limit of 100 ends
    // the loop if the load never finishes.
    while (engine.sceneName() != "Game" && framesWithOldScene < 100) {
        engine.step(kFrame);
        if (engine.sceneName() == "Logo") {
            ++framesWithOldScene;
            progress.push_back(load->progress());
        }
    }
    EXPECT_EQ(prepared, 4);
    EXPECT_EQ(progress, (std::vector<float>{0.25f, 0.5f, 0.75f, 1.0f}));
    EXPECT_TRUE(load->isDone());
    EXPECT_EQ(framesWithOldScene, 4) << "the old scene sees the load done for one frame";
    EXPECT_NE(engine.findActive("GameController"), nullptr);

    setLogToStderr(false);
    // An unknown name still gives a load object that can be asked, already failed and done without
    // a single step.
    auto bad = engine.loadSceneInBackground("Nope");
    setLogToStderr(true);
    EXPECT_TRUE(bad->failed());
    EXPECT_TRUE(bad->isDone()) << "a waiting loader ends instead of spinning forever";
}

TEST(TransformTest, EulerAnglesFollowTheGamesConvention) {
    // A positive yaw turns +z toward +x; a positive roll lifts +x toward +y.
    const Vec3 yawed = eulerDegrees(0, 90, 0) * kForward;
    EXPECT_NEAR(yawed.x, 1, 1e-5);
    const Vec3 rolled = eulerDegrees(0, 0, 90) * kRight;
    EXPECT_NEAR(rolled.y, 1, 1e-5);
    // Roll first, then pitch, then yaw.
    const Quat q = eulerDegrees(30, 40, 50);
    // A quaternion product applies its rightmost factor first, so this reads from right to left:
    // roll 50, pitch 30, yaw 40.
    const Quat manual = eulerDegrees(0, 40, 0) * eulerDegrees(30, 0, 0) * eulerDegrees(0, 0, 50);
    // q and -q are the same turn, so the absolute value of the dot product is compared with 1.
    EXPECT_NEAR(glm::abs(glm::dot(q, manual)), 1, 1e-6);
    // The way back is compared as a turn and not as three numbers, because different angles can
    // describe one turn. At a pitch of 90, for example, yaw and roll turn about the same axis.
    for (Vec3 angles : {Vec3(30, 40, 50), Vec3(0, 335, 0), Vec3(10, 200, 300), Vec3(90, 20, 0), Vec3(0, 0, 0)}) {
        const Quat back = eulerDegrees(toEulerDegrees(eulerDegrees(angles)));
        EXPECT_NEAR(glm::abs(glm::dot(back, eulerDegrees(angles))), 1, 1e-5) << angles.x << " " << angles.y << " " << angles.z;
    }
    EXPECT_NEAR(toEulerDegrees(eulerDegrees(0, -25, 0)).y, 335, 1e-3);
}

// Runs replay bit for bit, so turns about one axis (which skip the zero angles' sines) must give
// the very bits of the three full turns composed, signed zeros included.
TEST(TransformTest, EulerTurnsAreBitForBitTheComposedAxisTurns) {
    const auto composed = [](Vec3 d) {
        const Vec3 r = glm::radians(d);
        return glm::angleAxis(r.y, kUp) * glm::angleAxis(r.x, kRight) * glm::angleAxis(r.z, kForward);
    };
    for (Vec3 d : {Vec3(0, 0, 0), Vec3(-0.0f, 0, 0), Vec3(0, -0.0f, -0.0f), Vec3(1.7f, 0, 0), Vec3(-3.1f, 0, 0),
                   Vec3(0, 10, 0), Vec3(0, 0, -0.25f), Vec3(30, 40, 50), Vec3(-0.0f, 12, 0), Vec3(1e-30f, 0, 0)}) {
        const Quat fast = eulerDegrees(d), full = composed(d);
        // Comparing floats with == would take 0.0 and -0.0 as equal, so the raw bytes are compared
        // instead.
        EXPECT_EQ(std::memcmp(&fast, &full, sizeof(Quat)), 0) << d.x << " " << d.y << " " << d.z;
    }
}

TEST(TransformTest, HierarchyMovesAndTurnsAlongOwnAxes) {
    Engine engine;
    SceneObject& bike = engine.createObject("bike");
    SceneObject& body = engine.createObject("body", &bike);
    body.setLocalPosition({0, 1, 0});
    bike.setPosition({2, 0, 10});
    bike.setEulerAngles({0, 90, 0});
    // The body's offset (0, 1, 0) lies along the yaw axis, so the bike's turn leaves it alone: (2,
    // 0, 10) + (0, 1, 0) = (2, 1, 10).
    EXPECT_NEAR(glm::distance(body.position(), Vec3(2, 1, 10)), 0, 1e-5);
    bike.translate({0, 0, 1});  // own forward now points along +x
    EXPECT_NEAR(glm::distance(bike.position(), Vec3(3, 0, 10)), 0, 1e-5);
    bike.translate({0, 0, 1}, Space::World);
    EXPECT_NEAR(glm::distance(bike.position(), Vec3(3, 0, 11)), 0, 1e-5);
    body.setEulerAngles({0, 0, -20});  // world rotation, whatever the parent's
    EXPECT_NEAR(glm::abs(glm::dot(body.rotation(), eulerDegrees(0, 0, -20))), 1, 1e-5);
    // Reparenting keeps the world pose.
    SceneObject& other = engine.createObject("other");
    other.setPosition({100, 0, 0});
    const Vec3 before = body.position();
    // The body stands at (3, 1, 11) in the world, so under a parent at x = 100 its local position
    // has to become (-97, 1, 11).
    body.setParent(&other);
    EXPECT_NEAR(glm::distance(body.position(), before), 0, 1e-4);
    setLogToStderr(false);
    other.setParent(&body);  // a cycle is refused
    setLogToStderr(true);
    EXPECT_EQ(other.parent(), nullptr);
}

TEST(RandomTest, SameSeedSameDrawsAndInclusiveRanges) {
    Random a(42), b(42);
    std::vector<int> seen(14, 0);
    for (int i = 0; i < 2000; ++i) {
        const int v = a.rangeInclusive(-8, 5);
        EXPECT_EQ(v, b.rangeInclusive(-8, 5));
        // These two are ASSERTs because v + 8 is an index below: -8 to 5 maps onto the 14 slots 0
        // to 13, and a value outside would write past the vector.
        ASSERT_GE(v, -8);
        ASSERT_LE(v, 5);
        ++seen[v + 8];
        const float f = a.range(2.0f, 3.0f);
        // The result is thrown away, but b has to make the same draw as a, or the two generators
        // would fall out of step and the next integers would differ.
        b.range(2.0f, 3.0f);
        ASSERT_GE(f, 2.0f);
        ASSERT_LE(f, 3.0f);
    }
    // 2000 draws over 14 values give about 143 each, so 60 leaves wide room, and the fixed seed
    // repeats the same counts on each run.
    for (int count : seen) EXPECT_GT(count, 60) << "both ends and everything between are drawn";
    EXPECT_EQ(a.rangeInclusive(3, 3), 3);
}

}  // namespace
}  // namespace vt
