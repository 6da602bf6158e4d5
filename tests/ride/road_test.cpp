// The endless road and its scenery: leapfrogging blocks (once per entry, the bike only, names that
// keep counting across runs, the crash keeping a block disarmed), scrolling textures, the sky
// follower, the needle, rock headings and removal once out of view.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/render_world.h"
#include "platform/render/renderer.h"
#include "ride/Destroyer.h"
#include "ride/GamePlayController.h"
#include "ride/RoadGenerator.h"
#include "ride/playerBIKEControl.h"
#include "ride/rigidSpeed.h"
#include "ride/rockRotate.h"
#include "ride/scrollUv.h"
#include "ride/skyFollow.h"
#include "ride/uvscro.h"

namespace velotrax {
namespace {

// At this step 60 frames make one second of game time, so the frame counts below read as time: 30
// frames are 0.5 s, 120 are 2 s.
constexpr float kFrame = 1.0f / 60.0f;

// Collects the info lines written while it lives.
class LogLines {
public:
    LogLines() {
        // The sink captures this, so the object has to stay where it was built, and the destructor
        // must take the sink out before lines goes away.
        id_ = vt::addLogSink([this](vt::LogLevel, std::string_view line) { lines.emplace_back(line); });
    }
    ~LogLines() { vt::removeLogSink(id_); }
    // rfind with position 0 can match at the start of the line alone, so this is a starts-with
    // test. A short prefix such as "NEW road" counts the line for whichever block was entered, a
    // longer one just that block's.
    int count(std::string_view prefix) const {
        int n = 0;
        for (const auto& l : lines) n += l.rfind(prefix, 0) == 0 ? 1 : 0;
        return n;
    }
    std::vector<std::string> lines;

private:
    int id_;
};

// Fixture for the road and its scenery. The ride classes keep state in statics that outlive a
// test, so the constructor resets them before any object is created; otherwise block names and the
// crash flag would depend on the tests run earlier. Logging to stderr is off during a test, and
// LogLines reads the lines through its own sink.
class RoadTest : public ::testing::Test {
protected:
    RoadTest() {
        RoadGenerator::resetProcessState();
        GamePlayController::resetProcessState();
        playerBIKEControl::resetProcessState();
        vt::setLogToStderr(false);
    }
    ~RoadTest() override { vt::setLogToStderr(true); }

    // Two 100-long blocks end to end that move each other 200 ahead: entering the front one
    // sends the rear one to the front.
    void buildRoad() {
        // With centres at 0 and -100 the zones cover z -50 to 50 and -150 to -50. Moving the rear
        // block by 200 puts it at 100, where it covers 50 to 150 and meets the front one again.
        // Both blocks must exist before they are linked to each other.
        front = &block("blockA", 0);
        rear = &block("blockB", -100);
        front->get<RoadGenerator>()->otherRoadBlock = *rear;
        rear->get<RoadGenerator>()->otherRoadBlock = *front;
    }
    vt::SceneObject& block(const char* name, float z) {
        vt::SceneObject& o = engine.createObject(name);
        o.setPosition({0, 0, z});
        auto& zone = o.add<vt::BoxCollider>();
        zone.setTrigger(true);
        zone.setSize({20, 10, 100});
        o.add<RoadGenerator>().BlockDistance = 200;
        return o;
    }
    // Something with a rigid body and a solid box, placed well away from the road.
    vt::SceneObject& mover(const char* tag) {
        vt::SceneObject& o = engine.createObject(std::string("mover ") + tag);
        o.setTag(tag);
        // The rear zone ends at z -150, so a mover created here enters nothing until a test places
        // it in a zone.
        o.setPosition({0, 0, -500});
        o.add<vt::RigidBody>();
        o.add<vt::BoxCollider>().setSize({1, 1, 2});
        return o;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.step(kFrame);
    }

    vt::Engine engine;
    // Set by buildRoad and not cleared when a test destroys the blocks, so they must not be used
    // again until the road is rebuilt.
    vt::SceneObject* front = nullptr;
    vt::SceneObject* rear = nullptr;
};

TEST_F(RoadTest, TheBikeEnteringABlockMovesTheOtherOnceAndNotAgainWithinHalfASecond) {
    buildRoad();
    vt::SceneObject& bike = mover("Player");
    LogLines log;

    bike.setPosition({0, 0, 0});  // into the first block
    frames(1);
    // The move is relative to where the block stood: -100 + 200 = 100.
    EXPECT_FLOAT_EQ(rear->position().z, 100);
    // The moved block takes its new name from the counter, which starts at 1 after the reset. The
    // log line below names the block that was entered, not the one that moved.
    EXPECT_EQ(rear->name(), "road1");
    EXPECT_EQ(front->name(), "blockA");
    EXPECT_EQ(log.count("NEW road  Generated blockA"), 1);
    EXPECT_EQ(log.count("TRIGGERR!!!!"), 1);

    frames(5);  // staying inside is not a new entry
    bike.setPosition({0, 0, -500});
    // The step outside the zone is needed for the physics to see an exit; without it the next
    // placement would be no new entry.
    frames(1);
    bike.setPosition({0, 0, 0});  // back in after a few frames, well within 0.5 s
    frames(1);
    EXPECT_FLOAT_EQ(rear->position().z, 100) << "a disarmed block moves nothing";
    // The trigger line is written at each entry, armed or not, while the "NEW road" line comes
    // with an actual move. That difference shows the second entry was noticed but ignored.
    EXPECT_EQ(log.count("TRIGGERR!!!!"), 2);
    EXPECT_EQ(log.count("NEW road"), 1);

    // By the end of these frames 37 have passed since the jump, about 0.62 s, which is beyond the
    // 0.5 s delay.
    frames(30);  // re-armed 0.5 s after the jump
    EXPECT_FALSE(front->get<RoadGenerator>()->justOnce);
    bike.setPosition({0, 0, -500});
    frames(1);
    bike.setPosition({0, 0, 0});
    frames(1);
    // The same block is entered a second time, so the other one goes on from 100 to 300 although
    // the bike never rode through it.
    EXPECT_FLOAT_EQ(rear->position().z, 300);
    EXPECT_EQ(rear->name(), "road2");
}

TEST_F(RoadTest, ARideAlongTheRoadKeepsItContinuous) {
    buildRoad();
    vt::SceneObject& bike = mover("Player");
    // This lies inside the front zone (-50 to 50), so the first move happens at once. At 60 units
    // per second a 100-long block takes about 1.7 s, which leaves each block time to re-arm before
    // it is entered again.
    bike.setPosition({0, 0, -40});
    bike.get<vt::RigidBody>()->setVelocity({0, 0, 60});
    frames(600);  // 600 units: the blocks leapfrog past the bike, always one block ahead of it
    const float z = bike.position().z;
    const float lo = std::min(front->position().z, rear->position().z);
    const float hi = std::max(front->position().z, rear->position().z);
    EXPECT_FLOAT_EQ(hi - lo, 100) << "the blocks stay end to end";
    // Each block reaches 50 to either side of its centre, so these bounds are the two ends of the
    // road.
    EXPECT_GT(z, lo - 50);
    EXPECT_LT(z, hi + 50);
    // The counter starts at 1 and goes up by one per move, so 6 stands for at least five moves.
    EXPECT_GE(RoadGenerator::roadBlockCount, 6);
}

TEST_F(RoadTest, OtherCollidersOnlyLogTheTrigger) {
    buildRoad();
    LogLines log;
    int entries = 0;
    // Case-sensitive: "player" is not the bike.
    for (const char* tag : {"trafficCar", "coin", "Untagged", "player"}) {
        vt::SceneObject& o = mover(tag);
        o.setPosition({0, 0, 0});
        frames(1);
        ++entries;
        EXPECT_EQ(log.count("TRIGGERR!!!!"), entries) << tag;
        // Destroying the mover and stepping a frame empties the zone, so the next tag makes its
        // own entry and the expected count grows by exactly one.
        engine.destroy(o);
        frames(1);
    }
    EXPECT_EQ(log.count("NEW road"), 0);
    EXPECT_FLOAT_EQ(rear->position().z, -100);
    EXPECT_EQ(rear->name(), "blockB");
    EXPECT_EQ(RoadGenerator::roadBlockCount, 1);
}

TEST_F(RoadTest, BlockNamesKeepCountingAcrossRuns) {
    std::vector<std::string> names;
    // The process state is reset in the fixture's constructor and not between these two runs, so
    // the second run starts with the counter where the first left it.
    for (int run = 0; run < 2; ++run) {
        buildRoad();
        vt::SceneObject& bike = mover("Player");
        for (float z : {0.0f, 100.0f, 200.0f}) {  // each entry moves the block behind
            bike.setPosition({0, 0, z});
            // 40 frames are about 0.67 s, long enough for the block just entered to re-arm before
            // the bike comes back to it at 200.
            frames(40);
        }
        names.push_back(front->name());
        names.push_back(rear->name());
        // A new run builds a fresh road; the counter is process-wide.
        engine.destroy(*front);
        engine.destroy(*rear);
        engine.destroy(bike);
        // Lets the destroyed objects go before buildRoad creates blocks with the same names at the
        // same places.
        frames(1);
    }
    // Moves in order: rear (1), front (2), rear (3) in each run.
    EXPECT_EQ(names, (std::vector<std::string>{"road2", "road3", "road5", "road6"}));
}

TEST_F(RoadTest, TheMoveIsAlongTheBlocksOwnAxis) {
    buildRoad();
    rear->setEulerAngles({0, 90, 0});  // its own z is the world's x
    vt::SceneObject& bike = mover("Player");
    bike.setPosition({0, 0, 0});
    frames(1);
    // The 200 units go along the turned block's z, so x goes from 0 to 200 and z stays at -100.
    // The tolerance covers the rounding of a 90 degree rotation in floats.
    EXPECT_NEAR(rear->position().x, 200, 1e-3f);
    EXPECT_NEAR(rear->position().z, -100, 1e-3f);
}

TEST_F(RoadTest, TheCrashKeepsARecentlyEnteredBlockDisarmed) {
    buildRoad();
    RoadGenerator& gen = *front->get<RoadGenerator>();
    // Each of the two blocks listens for the end of the game.
    EXPECT_EQ(playerBIKEControl::gameEnded.subscriberCount(), 2u);
    vt::SceneObject& bike = mover("Player");
    bike.setPosition({0, 0, 0});
    // The crash has to fall within the 0.5 s after the entry, while the re-arming is still
    // pending; 10 frames are about 0.17 s.
    frames(10);
    playerBIKEControl::gameEnded.raise();
    // One second is twice the usual delay, so a block that could still re-arm would have done so
    // by now.
    frames(60);
    EXPECT_TRUE(gen.justOnce);
    bike.setPosition({0, 0, -500});
    frames(1);
    bike.setPosition({0, 0, 0});
    frames(1);
    EXPECT_FLOAT_EQ(rear->position().z, 100) << "moved once, before the crash, and not again";

    front->setActive(false);
    EXPECT_EQ(playerBIKEControl::gameEnded.subscriberCount(), 1u) << "a disabled block stops listening";
}

// A box with one material whose offsets the scrolling behaviours write.
vt::Renderer& texturedBox(vt::Engine& engine, vt::SceneObject& o, int materials = 1) {
    std::vector<std::shared_ptr<vt::Material>> list;
    for (int i = 0; i < materials; ++i) list.push_back(std::make_shared<vt::Material>("m" + std::to_string(i)));
    // The box is created without a material because setMaterials puts the whole list in right
    // after.
    auto& r = o.add<vt::Renderer>(engine.module<vt::RenderWorld>().meshes().find("box"), nullptr);
    r.setMaterials(list);
    return r;
}

// Offsets are summed frame by frame, up to 600 additions here, so they are compared with a
// tolerance.
void expectVec2(vt::Vec2 actual, vt::Vec2 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
}

TEST_F(RoadTest, ScrollUvAdvancesAtItsRateWithoutBoundAndStandsStillWhilePaused) {
    vt::SceneObject& o = engine.createObject("road surface");
    vt::Renderer& r = texturedBox(engine, o);
    // material(0) gives the renderer its own instance, so the shared one is fetched separately to
    // show that scrolling does not reach it.
    auto shared = r.sharedMaterial(0);
    auto& scroll = o.add<scrollUv>();
    scroll.uvAnimationRate = {0.5f, -2};
    scroll.textureName = "_BumpMap";

    frames(120);  // 2 s
    expectVec2(scroll.uvOffset, {1, -4}, "after 2 s");
    expectVec2(r.material(0)->textureOffset("_BumpMap"), {1, -4}, "written to the instance");
    EXPECT_EQ(shared->textureOffset("_BumpMap"), vt::Vec2(0)) << "the shared material is left alone";
    EXPECT_EQ(r.material(0)->textureOffset(), vt::Vec2(0)) << "only the named property scrolls";

    engine.time().timeScale = 0;
    frames(60);
    expectVec2(scroll.uvOffset, {1, -4}, "paused");
    engine.time().timeScale = 1;
    // These 8 s add to the 2 s before the pause: 10 × 0.5 = 5 and 10 × -2 = -20. Offsets wrapped
    // into 0 to 1 would fail here.
    frames(480);  // 10 s in all: no wrapping
    expectVec2(scroll.uvOffset, {5, -20}, "after 10 s");
}

TEST_F(RoadTest, ScrollUvUsesTheMaterialItIsGiven) {
    vt::SceneObject& o = engine.createObject("water");
    auto given = std::make_shared<vt::Material>("water");
    // The object has no renderer, so the offset can reach a material only through mat.
    auto& scroll = o.add<scrollUv>();
    scroll.mat = given;
    frames(30);
    expectVec2(given->textureOffset(), {0.5f, 0}, "default rate (1, 0) on _MainTex");
}

TEST_F(RoadTest, UvscroKeepsAdvancingWhileItsRendererIsOffAndShowsTheValuesWhenOn) {
    vt::SceneObject& o = engine.createObject("signs");
    vt::Renderer& r = texturedBox(engine, o, 2);
    auto& scroll = o.add<uvscro>();
    scroll.materialIndex = 1;
    scroll.uvAnimationRate = {1, 0};
    scroll.uvAnimationRate2 = {0, 3};
    scroll.textureName2 = "_DetailTex";

    frames(30);
    // Keeping the instance lets the test read what was last written to it while the renderer is
    // off.
    auto m = r.material(1);
    expectVec2(m->textureOffset(), {0.5f, 0}, "first offset");
    expectVec2(m->textureOffset("_DetailTex"), {0, 1.5f}, "second offset");
    EXPECT_EQ(r.material(0)->textureOffset(), vt::Vec2(0)) << "other materials untouched";

    r.setEnabled(false);
    frames(30);
    expectVec2(scroll.uvOffset, {1, 0}, "advances while off");
    expectVec2(scroll.uvOffset2, {0, 3}, "advances while off");
    expectVec2(m->textureOffset(), {0.5f, 0}, "not written while off");

    r.setEnabled(true);
    frames(1);
    // One more frame brings the running offset to 1 + 1/60, and the texture jumps there from 0.5
    // instead of resuming where it stopped.
    expectVec2(m->textureOffset(), {1 + kFrame, 0}, "applied once on");
    expectVec2(m->textureOffset("_DetailTex"), {0, 3 + 3 * kFrame}, "applied once on");
}

TEST_F(RoadTest, UvscroWithOneNameLetsTheSecondOffsetWin) {
    vt::SceneObject& o = engine.createObject("signs");
    vt::Renderer& r = texturedBox(engine, o);
    auto& scroll = o.add<uvscro>();
    // Both texture names keep their defaults and mean the same property, so each frame the second
    // write replaces the first; the two offsets are not added.
    scroll.uvAnimationRate2 = {0, -1};
    frames(60);
    expectVec2(r.material(0)->textureOffset(), {0, -1}, "second offset written last");
}

TEST_F(RoadTest, TheSkyFollowsAlongTheRoadAtItsHeightUntilTheCrash) {
    vt::SceneObject& target = engine.createObject("Main Camera");
    vt::SceneObject& sky = engine.createObject("sky");
    auto& follow = sky.add<skyFollow>();
    follow.offset = {1, 50, 200};
    frames(1);
    EXPECT_EQ(sky.position(), vt::Vec3(0)) << "no target: stays";

    follow.targetTrans = target;
    target.setPosition({3, 7, 100});
    frames(1);
    // x and z are the target's plus the offset (3 + 1, 100 + 200), while y is the offset's 50
    // alone and ignores the target's 7.
    EXPECT_EQ(sky.position(), vt::Vec3(4, 50, 300));

    GamePlayController::isGameEnded = true;
    // If the sky still followed, it would go to (-1, 50, 600).
    target.setPosition({-2, 7, 400});
    frames(3);
    EXPECT_EQ(sky.position(), vt::Vec3(4, 50, 300)) << "after the crash the sky stays";
}

TEST_F(RoadTest, TheNeedleShowsTheVerticalSpeed) {
    vt::SceneObject& o = engine.createObject("gauge");
    vt::SceneObject& needle = engine.createObject("needle");
    o.add<vt::RigidBody>().setVelocity({0, 30, 80});
    o.add<rigidSpeed>().needle = needle;
    frames(1);
    const vt::Quat expected = vt::eulerDegrees(0, 0, 30);
    // A quaternion and its negative are the same rotation, hence the absolute value. The 30
    // degrees come from the y velocity of 30; the forward 80 plays no part.
    EXPECT_NEAR(std::abs(glm::dot(needle.rotation(), expected)), 1.0f, 1e-5f);
}

TEST_F(RoadTest, RocksTakeAHeadingInStepsOfTenAndDropTheirBehaviour) {
    std::vector<vt::SceneObject*> rocks;
    for (int i = 0; i < 80; ++i) {
        rocks.push_back(&engine.createObject("rock"));
        rocks.back()->add<rockRotate>();
    }
    frames(1);
    std::set<int> headings;
    for (vt::SceneObject* rock : rocks) {
        const float y = rock->localEulerAngles().y;
        // A heading of 0 may read back as just under 360 and round to 360; the remainder folds it
        // to 0.
        const int rounded = int(std::lround(y)) % 360;
        EXPECT_NEAR(y - float(std::lround(y)), 0, 1e-2f);
        EXPECT_EQ(rounded % 10, 0) << y;
        EXPECT_GE(rounded, 0);
        EXPECT_LE(rounded, 350);
        EXPECT_NEAR(rock->localEulerAngles().x, 0, 1e-3f);
        EXPECT_EQ(rock->get<rockRotate>(), nullptr);
        headings.insert(rounded);
    }
    // Steps of ten allow 36 headings, and 80 even draws would give about 32 different ones, so 15
    // leaves a wide margin for chance.
    EXPECT_GE(headings.size(), 15u) << "headings are drawn, not fixed";
}

TEST_F(RoadTest, DestroyerRemovesItsObjectOnceNoCameraSeesIt) {
    engine.createObject("camera").add<vt::Camera>();
    auto make = [&](float z) -> vt::SceneObject& {
        vt::SceneObject& o = engine.createObject("tree");
        o.setPosition({0, 0, z});
        o.add<vt::Renderer>(engine.module<vt::RenderWorld>().meshes().find("box"), nullptr);
        o.add<Destroyer>();
        return o;
    };
    // A Ref turns false once its object is destroyed, so it can be tested afterwards where a plain
    // reference would dangle. The camera looks along +z from the origin: 20 and 30 are in view,
    // -20 is behind it.
    vt::Ref<vt::SceneObject> leaving = make(20);
    vt::Ref<vt::SceneObject> staying = make(30);
    vt::Ref<vt::SceneObject> neverSeen = make(-20);
    // The objects in front must have been seen before a later frame can count as leaving the view.
    frames(2);
    EXPECT_TRUE(leaving && staying && neverSeen);
    leaving->setPosition({0, 0, -20});
    frames(1);
    EXPECT_FALSE(leaving);
    frames(5);
    EXPECT_TRUE(staying);
    EXPECT_TRUE(neverSeen) << "never seen, so it never left the view";
}

}  // namespace
}  // namespace velotrax
