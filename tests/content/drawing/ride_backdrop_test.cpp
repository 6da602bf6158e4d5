// The ride's camera leaves its clear colour out (the drawer fills nothing in behind the world),
// which holds only while the sky, the hills and the ground cover every pixel it sees. Each
// environment is drawn in each camera view with a clear colour no scene shows, while riding.
#include <string>

#include "gl_fixture.h"
#include "content/content.h"
#include "content/process_state.h"
#include "content/ride_values.h"
#include "platform/render/camera.h"
#include "ride/BIKECamera.h"

namespace velotrax::testing {
namespace {

using vt::testing::kGameHeight;
using vt::testing::kGameWidth;
using vt::testing::kGameX;

class RideBackdrop : public vt::testing::GlFixture {};

TEST_F(RideBackdrop, CoversEveryViewOfEveryEnvironment) {
    const vt::Color marker{1, 0, 1, 1};
    content::registerContent(*engine);
    for (const content::RideEnvironment& place : content::rideEnvironments()) {
        const std::string scene(place.scene);
        content::resetProcessState();
        ASSERT_TRUE(engine->loadSceneNow(scene));
        engine->step(1.0f / 60);
        vt::Camera* camera = vt::Camera::main(*engine);
        ASSERT_NE(camera, nullptr);
        EXPECT_TRUE(camera->backdropCoversView) << scene;
        // Shown wherever the scene leaves a pixel uncovered.
        camera->backdropCoversView = false;
        camera->clear = vt::CameraClear::Background;
        camera->background = marker;
        auto* chase = camera->object().get<BIKECamera>();
        ASSERT_NE(chase, nullptr);
        const int views = int(chase->OffectTypes.size());
        ASSERT_GE(views, 2);
        // Through the start and into the run, the road blocks leapfrogging under the bike.
        for (int step = 0; step < 12; ++step) {
            chase->camIndex = step % views;
            for (int i = 0; i < 30; ++i) engine->step(1.0f / 60);
            const vt::Image img = frame();
            int uncovered = 0;
            for (int y = 0; y < kGameHeight; ++y)
                for (int x = kGameX; x < kGameX + kGameWidth; ++x)
                    if (vt::testing::near(at(img, x, y), marker, 0.02f)) ++uncovered;
            EXPECT_EQ(uncovered, 0) << scene << ", view " << chase->camIndex << ", after " << (step + 1) * 0.5f << " s";
            if (uncovered) save(img, "uncovered-" + scene);
        }
    }
}

}  // namespace
}  // namespace velotrax::testing
