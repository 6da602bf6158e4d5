// The chase camera: view stepping, placement that follows only along the road, the one-time
// forward drift once the run has ended or the bike is missing, and punches and shakes showing on
// top of the placement.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/core/comfort.h"
#include "platform/core/engine.h"
#include "platform/tween/tween_system.h"
#include "ride/BIKECamera.h"
#include "ride/GamePlayController.h"

namespace velotrax {
namespace {

// The drift of 0.4 s is checked in whole frames of this length, 24 of them; another step would
// change the counts below.
constexpr float kFrame = 1.0f / 60.0f;

class CameraTest : public ::testing::Test {
protected:
    CameraTest() {
        // Statics such as isGameEnded outlive a test's engine. Left true by an earlier test, it
        // would start the drift here instead of the follow.
        GamePlayController::resetProcessState();
        BIKECamera::resetProcessState();
        vt::SceneObject& cam = engine.createObject("Main Camera");
        camera = &cam.add<BIKECamera>();
        camera->thisTransform = cam;
        // Entry i belongs with entry i of camRotations: view 1 uses the offset (-2, 5, -12) and a
        // pitch of 20 degrees. The two lists must have the same length.
        camera->OffectTypes = {{1, 3, -8}, {-2, 5, -12}, {0, 1.5f, -4}};
        camera->camRotations = {{10, 0, 0}, {20, 0, 0}, {0, 0, 0}};
        bike = &engine.createObject("Bike");
        // Nonzero x and y expose a camera that follows sideways or upward: view 0 must stand at
        // (1, 3, 32), not at (5, 5, 32).
        bike->setPosition({4, 2, 40});
        camera->targetTrans = *bike;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.step(kFrame);
    }
    vt::Vec3 cameraPosition() const { return camera->object().position(); }

    vt::Engine engine;
    BIKECamera* camera = nullptr;
    vt::SceneObject* bike = nullptr;
};

TEST_F(CameraTest, ChangeCameraStepsThroughTheViewsAndWrapsToTheFirst) {
    std::vector<int> seen;
    for (int i = 0; i < 4; ++i) {
        camera->ChangeCamera();
        seen.push_back(camera->camIndex);
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 0, 1}));

    // Both lists shrink together, and the index returns to 0 so that it stays within the one view
    // left.
    camera->OffectTypes = {{0, 3, -8}};
    camera->camRotations = {{0, 0, 0}};
    camera->camIndex = 0;
    camera->ChangeCamera();
    EXPECT_EQ(camera->camIndex, 0) << "a single view stays where it is";
}

TEST_F(CameraTest, FollowsOnlyAlongTheRoadWithEachViewsOffsetAndRotation) {
    frames(1);
    EXPECT_EQ(BIKECamera::Static.get(), camera);
    for (int view = 0; view < 3; ++view) {
        camera->camIndex = view;
        for (float bikeX : {-6.0f, 0.0f, 5.0f}) {
            // Each view gets another z, which makes the follow visible: in view 1 the bike is at
            // 50 and the camera at 50 - 12 = 38, whatever the bike's x.
            bike->setPosition({bikeX, 2, 40 + 10.0f * float(view)});
            frames(1);
            const vt::Vec3 o = camera->OffectTypes[view];
            const vt::Vec3 p = cameraPosition();
            EXPECT_FLOAT_EQ(p.x, o.x) << "view " << view << " bike x " << bikeX;
            EXPECT_FLOAT_EQ(p.y, o.y) << "view " << view;
            EXPECT_FLOAT_EQ(p.z, bike->position().z + o.z) << "view " << view;
            EXPECT_EQ(camera->offset, o);
            const vt::Quat expected = vt::eulerDegrees(camera->camRotations[view]);
            EXPECT_NEAR(std::abs(glm::dot(camera->object().rotation(), expected)), 1.0f, 1e-5f);
        }
    }
}

// Distance moved along the camera's own forward axis between frames.
std::vector<float> forwardSteps(vt::Engine& engine, const vt::SceneObject& cam, int n) {
    std::vector<float> steps;
    for (int i = 0; i < n; ++i) {
        const vt::Vec3 before = cam.position();
        engine.step(kFrame);
        // Projected on the forward axis because a view may be pitched: in view 0, tilted by 10
        // degrees, a step of 0.2 covers just 0.197 along z.
        steps.push_back(glm::dot(cam.position() - before, cam.forward()));
    }
    return steps;
}

TEST_F(CameraTest, AfterTheCrashDriftsForwardForFourTenthsOfASecondThenStandsStill) {
    frames(2);
    GamePlayController::isGameEnded = true;
    // Sixty frames hold the 24 of the drift and 36 more, in which a drift that went on or started
    // again would show.
    const std::vector<float> steps = forwardSteps(engine, camera->object(), 60);
    // 0.4 s of 1/60 s frames: 24 steps of 0.2, then none.
    for (int i = 0; i < 60; ++i) EXPECT_NEAR(steps[i], i < 24 ? 0.2f : 0.0f, 1e-4f) << "frame " << i;
    EXPECT_FLOAT_EQ(camera->speed, 0.0f);

    // The bike moving on no longer pulls the camera.
    const vt::Vec3 still = cameraPosition();
    bike->translate({0, 0, 30});
    frames(5);
    EXPECT_EQ(cameraPosition(), still);
}

TEST_F(CameraTest, AFrameWithoutATargetSpendsTheDriftBeforeTheCrash) {
    frames(1);
    camera->targetTrans.reset();
    // A missing target sets off the same drift as a crash, and its 0.4 s begin to run with this
    // frame.
    const std::vector<float> unfollowed = forwardSteps(engine, camera->object(), 1);
    EXPECT_NEAR(unfollowed[0], 0.2f, 1e-4f);

    camera->targetTrans = *bike;
    frames(30);  // past the 0.4 s that ends the drift
    // Following sets the position afresh from the bike, so the 0.2 drifted above leaves no trace.
    EXPECT_FLOAT_EQ(cameraPosition().z, bike->position().z + camera->OffectTypes[0].z) << "follows again";

    GamePlayController::isGameEnded = true;
    // The drift's time ran out while the camera was following, so the end of the run finds none
    // left and the camera simply stands.
    for (float step : forwardSteps(engine, camera->object(), 30)) EXPECT_NEAR(step, 0.0f, 1e-6f);
}

TEST_F(CameraTest, ARotationPunchShowsOnTopOfTheFollowAndEndsOnTheViewsRotation) {
    frames(2);
    const vt::Quat view = camera->object().rotation();
    vt::TweenSystem& tweens = engine.module<vt::TweenSystem>();
    // Half a second is 30 frames, the length of the loop below, so the punch has run out when the
    // loop ends.
    tweens.punch(camera->object(), vt::PoseChannel::Rotation, {3, 3, 3}, 0.5f);
    float widest = 0;
    for (int i = 0; i < 30; ++i) {
        bike->translate({0, 0, 0.5f});
        frames(1);
        // This product is the turn away from the view, whatever the view's own pitch. The peak is
        // kept because a wobble passes through zero and a single frame could miss it.
        widest = std::max(widest, glm::angle(glm::inverse(view) * camera->object().rotation()));
        EXPECT_FLOAT_EQ(cameraPosition().z, bike->position().z + camera->OffectTypes[0].z) << "still following";
    }
    EXPECT_GT(glm::degrees(widest), 1.0f) << "the wobble is seen";
    EXPECT_FALSE(tweens.isTweening(camera->object()));
    frames(1);
    // Exact equality demands that the punch is laid over the placement and not added into it,
    // where rounding could remain. The bike has moved 15 to z 55, so the camera ends at 47.
    EXPECT_EQ(camera->object().rotation(), view) << "back on the view's rotation exactly";
    EXPECT_EQ(cameraPosition(), (vt::Vec3{1, 3, bike->position().z - 8}));
}

TEST_F(CameraTest, AShakeDuringTheDriftShowsAndTheDriftStillEndsWhereItWould) {
    frames(2);
    GamePlayController::isGameEnded = true;
    const vt::Vec3 start = cameraPosition();
    const vt::Vec3 ahead = camera->object().forward();
    const vt::Quat view = camera->object().rotation();
    // The shake lasts 18 frames and ends within the 24 of the drift, so the final position shows
    // the drift alone.
    engine.module<vt::TweenSystem>().shake(camera->object(), vt::PoseChannel::Position, {1, 1, 1}, 0.3f);
    float widest = 0;
    for (int i = 0; i < 40; ++i) {
        frames(1);
        const vt::Vec3 moved = cameraPosition() - start;
        // Taking away the part along the line leaves the sideways offset, which is zero for an
        // undisturbed drift.
        widest = std::max(widest, glm::length(moved - ahead * glm::dot(moved, ahead)));
    }
    EXPECT_GT(widest, 0.1f) << "the shake moves the camera off its line";
    // That is 4.8 units ahead. A shake that leaked into the camera's own placement would shift
    // this end.
    const vt::Vec3 end = start + ahead * (24 * 0.2f);  // 0.4 s of 0.2 steps
    EXPECT_NEAR(glm::distance(cameraPosition(), end), 0.0f, 1e-4f);
    EXPECT_EQ(camera->object().rotation(), view);
}

// With motion reduced the same punch and shake run (the game's tweens and random draws are the
// same), but the camera stays on its placement every frame: on the follow line, and on the drift's
// straight line to its usual end.
TEST_F(CameraTest, ReducedMotionKeepsPunchesAndShakesOffTheCamera) {
    // A guard object, because the ASSERT below returns early on failure and the setting is global:
    // left on, it would hold the camera still in later tests.
    struct Reset {
        ~Reset() { vt::setMotionReduced(false); }
    } reset;
    vt::setMotionReduced(true);
    vt::TweenSystem& tweens = engine.module<vt::TweenSystem>();
    frames(2);
    const vt::Quat view = camera->object().rotation();
    tweens.punch(camera->object(), vt::PoseChannel::Rotation, {3, 3, 3}, 0.5f);
    tweens.shake(camera->object(), vt::PoseChannel::Position, {1, 1, 1}, 0.5f);
    for (int i = 0; i < 20; ++i) {
        bike->translate({0, 0, 0.5f});
        frames(1);
        // Both tweens last 30 frames and the loop takes 20. Checking that they still run shows
        // that the steadiness comes from the setting and not from tweens that have ended.
        ASSERT_TRUE(tweens.isTweening(camera->object()));
        EXPECT_EQ(camera->object().rotation(), view) << "frame " << i;
        EXPECT_EQ(cameraPosition(), (vt::Vec3{1, 3, bike->position().z - 8})) << "frame " << i;
    }

    GamePlayController::isGameEnded = true;
    const vt::Vec3 start = cameraPosition();
    const vt::Vec3 ahead = camera->object().forward();
    // The punch from above still has 10 frames to go, so the drift starts under a rotation tween
    // and a position tween at once.
    tweens.shake(camera->object(), vt::PoseChannel::Position, {1, 1, 1}, 0.3f);
    for (int i = 0; i < 40; ++i) {
        frames(1);
        const vt::Vec3 moved = cameraPosition() - start;
        EXPECT_NEAR(glm::length(moved - ahead * glm::dot(moved, ahead)), 0.0f, 1e-4f) << "frame " << i;
        EXPECT_NEAR(glm::angle(glm::inverse(view) * camera->object().rotation()), 0.0f, 1e-6f) << "frame " << i;
    }
    EXPECT_NEAR(glm::distance(cameraPosition(), start + ahead * (24 * 0.2f)), 0.0f, 1e-4f);
}

}  // namespace
}  // namespace velotrax
