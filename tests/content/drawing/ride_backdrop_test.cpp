// The ride's camera leaves its clear colour out (the drawer fills nothing in behind the world),
// which holds only while the sky and the ground cover every pixel it sees. Each environment is
// drawn in each camera view with a clear colour no scene shows, while riding and after a crash.
#include <string>

#include "gl_fixture.h"
#include "content/content.h"
#include "content/process_state.h"
#include "content/ride_values.h"
#include "platform/render/camera.h"
#include "ride/BIKECamera.h"
#include "ride/GamePlayController.h"

namespace velotrax::testing {
namespace {

using vt::testing::kGameHeight;
using vt::testing::kGameWidth;
using vt::testing::kGameX;

// Shown wherever the scene leaves a pixel uncovered.
const vt::Color kMarker{1, 0, 1, 1};

class RideBackdrop : public vt::testing::GlFixture {
protected:
    // Draws a frame and counts the game area's pixels in the marker colour (saving the picture
    // for a person to look at when there are any).
    int uncovered(const std::string& scene) {
        const vt::Image img = frame();
        int n = 0;
        for (int y = 0; y < kGameHeight; ++y)
            for (int x = kGameX; x < kGameX + kGameWidth; ++x)
                if (vt::testing::near(at(img, x, y), kMarker, 0.02f)) ++n;
        if (n) save(img, "uncovered-" + scene);
        return n;
    }
};

TEST_F(RideBackdrop, CoversEveryViewOfEveryEnvironment) {
    content::registerContent(*engine);
    for (const content::RideEnvironment& place : content::rideEnvironments()) {
        const std::string scene(place.scene);
        content::resetProcessState();
        ASSERT_TRUE(engine->loadSceneNow(scene));
        engine->step(1.0f / 60);
        vt::Camera* camera = vt::Camera::main(*engine);
        ASSERT_NE(camera, nullptr);
        EXPECT_TRUE(camera->backdropCoversView) << scene;
        camera->backdropCoversView = false;
        camera->clear = vt::CameraClear::Background;
        camera->background = kMarker;
        auto* chase = camera->object().get<BIKECamera>();
        ASSERT_NE(chase, nullptr);
        const int views = int(chase->OffectTypes.size());
        ASSERT_GE(views, 2);
        // Through the start and into the run, the road blocks leapfrogging under the bike.
        for (int step = 0; step < 12; ++step) {
            chase->camIndex = step % views;
            for (int i = 0; i < 30; ++i) engine->step(1.0f / 60);
            EXPECT_EQ(uncovered(scene), 0) << scene << ", view " << chase->camIndex << ", after " << (step + 1) * 0.5f << " s";
        }
        // Through a crash: the camera shakes, drifts on and stands; the sky stays where it was.
        vt::SceneObject* run = engine->findActive("GameController");
        ASSERT_NE(run, nullptr) << scene;
        GamePlayController* controller = run->get<GamePlayController>();
        ASSERT_NE(controller, nullptr);
        ASSERT_NE(controller->playerObj, nullptr);
        const vt::Template* van = engine->templates().find("traffic_van");
        ASSERT_NE(van, nullptr);
        vt::SceneObject& obstacle = engine->instantiate(*van);
        const vt::Vec3 bike = controller->playerObj->position();
        obstacle.setPosition({bike.x, 0, bike.z + 20});
        for (int i = 0; i < 600 && !GamePlayController::isGameEnded; ++i) engine->step(1.0f / 60);
        ASSERT_TRUE(GamePlayController::isGameEnded) << scene;
        for (int step = 0; step < 8; ++step) {
            chase->camIndex = step % views;
            EXPECT_EQ(uncovered(scene), 0) << scene << ", view " << chase->camIndex << ", frame " << step << " after the crash";
            for (int i = 0; i < 8; ++i) engine->step(1.0f / 60);
        }
    }
}

}  // namespace
}  // namespace velotrax::testing
