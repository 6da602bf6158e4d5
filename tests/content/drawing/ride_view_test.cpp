// What the chase camera shows of the ride: every bike stays wholly in view at both lane limits in
// every view, on a portrait screen and on wider ones; in the default view the bike is big enough
// to read as one; and nothing of the scene passes through a camera's near plane in the first
// seconds of a ride, in any view of any environment.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "gl_fixture.h"
#include "content/content.h"
#include "content/process_state.h"
#include "content/ride_values.h"
#include "menus/BIKESelection.h"
#include "platform/input/input.h"
#include "platform/prefs/preferences.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"
#include "ride/BIKECamera.h"
#include "ride/GamePlayController.h"

namespace velotrax::testing {
namespace {

using vt::testing::kGameHeight;
using vt::testing::kGameWidth;
using vt::testing::kGameX;

bool partOf(const vt::SceneObject& o, const vt::SceneObject& root) {
    for (const vt::SceneObject* p = &o; p; p = p->parent())
        if (p == &root) return true;
    return false;
}

class RideView : public vt::testing::GlFixture {
protected:
    // Rides bike `index` in the highway (owned, so the environment scene rides it).
    void ride(int index) {
        content::resetProcessState();
        content::registerContent(*engine);
        for (int i = 1; i < 6; ++i)
            engine->module<vt::Preferences>().store().setInt("isBIKE" + std::to_string(i) + "Purchased", 1);
        BIKESelection::BIKEIndex = index;
        ASSERT_TRUE(engine->loadSceneNow(std::string(content::kHighwayScene)));
        engine->step(1.0f / 60);
        camera = vt::Camera::main(*engine);
        ASSERT_NE(camera, nullptr);
        chase = camera->object().get<BIKECamera>();
        ASSERT_NE(chase, nullptr);
        GamePlayController* controller = engine->findActive("GameController")->get<GamePlayController>();
        ASSERT_NE(controller->playerObj, nullptr);
        bike = controller->playerObj.get();
    }
    void seconds(float s) {
        for (int i = 0; i < int(s * 60 + 0.5f); ++i) engine->step(1.0f / 60);
    }
    std::vector<vt::Renderer*> bikeParts() {
        std::vector<vt::Renderer*> parts;
        for (vt::Renderer* r : engine->module<vt::RenderWorld>().renderers())
            if (r->isActiveAndEnabled() && partOf(r->object(), *bike)) parts.push_back(r);
        return parts;
    }
    // The bike's parts' bounds on screen, in pixels of the camera's own screen.
    vt::ScreenRect onScreen() {
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (vt::Renderer* r : bikeParts()) {
            const vt::Aabb b = r->worldBounds();
            for (int c = 0; c < 8; ++c) {
                const vt::Vec3 corner{c & 1 ? b.max.x : b.min.x, c & 2 ? b.max.y : b.min.y, c & 4 ? b.max.z : b.min.z};
                const vt::Vec3 p = camera->worldToScreenPoint(corner);
                x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
            }
        }
        return {x0, y0, x1 - x0, y1 - y0};
    }

    vt::Camera* camera = nullptr;
    BIKECamera* chase = nullptr;
    vt::SceneObject* bike = nullptr;
};

TEST_F(RideView, EveryBikeStaysInEveryViewAtBothLaneLimits) {
    const auto& values = content::highwayValues();
    // A portrait phone's 9:16 (the drawable's game area) and two wider screens.
    const int widths[] = {kGameWidth, kGameHeight * 3 / 4, kGameHeight};
    for (int index = 0; index < int(values.bikes.size()); ++index) {
        ride(index);
        ASSERT_EQ(bike->name(), values.bikes[index].templateName);
        for (float side : {-1.0f, 1.0f}) {
            // Full tilt: the bike sits on the limit, still steering outwards, yawed and leaned.
            engine->module<vt::Input>().setAcceleration({side, 0, 0});
            seconds(2);
            ASSERT_NEAR(bike->position().x, values.bikes[index].limits[side > 0 ? 1 : 0], 1e-3);
            for (int view = 0; view < int(chase->OffectTypes.size()); ++view) {
                chase->camIndex = view;
                engine->step(1.0f / 60);
                for (int width : widths) {
                    engine->module<vt::RenderWorld>().setScreenSize(width, kGameHeight);
                    const vt::ScreenRect r = onScreen();
                    EXPECT_TRUE(r.x >= 0 && r.x + r.width <= float(width) && r.y >= 0 && r.y + r.height <= kGameHeight)
                        << bike->name() << " at x " << bike->position().x << ", view " << view << ", screen " << width
                        << " x " << kGameHeight << ": pixels " << r.x << " to " << r.x + r.width << " across, " << r.y
                        << " to " << r.y + r.height << " up";
                }
                engine->module<vt::RenderWorld>().setScreenSize(kGameWidth, kGameHeight);
                if (index == 0) save(frame(), "ride-view-" + std::to_string(view) + (side > 0 ? "-right" : "-left"));
            }
            chase->camIndex = 0;
        }
    }
}

// Measured in drawn pixels: the frame with the bike's parts against the frame without them.
TEST_F(RideView, TheBikeReadsAsABikeInTheDefaultView) {
    const auto& values = content::highwayValues();
    for (int index = 0; index < int(values.bikes.size()); ++index) {
        ride(index);
        engine->time().timeScale = 0;  // the same frame twice
        engine->step(1.0f / 60);
        ASSERT_EQ(chase->camIndex, 0);
        const vt::Image with = frame();
        for (vt::Renderer* r : bikeParts()) r->setEnabled(false);
        const vt::Image without = frame();
        int left = kGameWidth, right = -1, top = -1;
        for (int y = 0; y < kGameHeight; ++y)
            for (int x = kGameX; x < kGameX + kGameWidth; ++x)
                if (!vt::testing::near(at(with, x, y), at(without, x, y), 0.02f)) {
                    left = std::min(left, x - kGameX);
                    right = std::max(right, x - kGameX);
                    top = std::max(top, y);
                }
        if (index == 0) save(with, "ride-view-bike");
        ASSERT_GE(right, left) << bike->name() << " drew nothing";
        EXPECT_GE(float(right - left + 1), 0.1f * kGameWidth) << bike->name() << ": " << right - left + 1 << " of "
                                                              << kGameWidth << " pixels across";
        // The road ahead keeps most of the screen above the bike, to see traffic coming.
        EXPECT_LT(top, kGameHeight / 2) << bike->name();
    }
}

// A camera's near plane: the rectangle at nearClip in front of it, within the field of view. An
// object's bounds reaching within that rectangle's corner distance of the eye, or two metres more
// (from there it fills a band of the screen as it sweeps past), fails.
TEST_F(RideView, NothingPassesThroughTheNearPlaneAtTheStart) {
    content::registerContent(*engine);
    for (const content::RideEnvironment& place : content::rideEnvironments()) {
        for (int view = 0; view < 3; ++view) {
            content::resetProcessState();
            ASSERT_TRUE(engine->loadSceneNow(std::string(place.scene)));
            engine->step(1.0f / 60);
            camera = vt::Camera::main(*engine);
            chase = camera->object().get<BIKECamera>();
            ASSERT_LT(view, int(chase->OffectTypes.size()));
            chase->camIndex = view;
            const float halfY = std::tan(camera->fieldOfView * 3.14159265f / 360);
            const float halfX = halfY * std::max(camera->aspect(), 16.0f / 9);
            const float reach = camera->nearClip * std::sqrt(1 + halfX * halfX + halfY * halfY) + 2;
            int worst = 0;
            for (int f = 0; f < 5 * 60; ++f) {
                engine->step(1.0f / 60);
                const vt::Vec3 eye = camera->object().position();
                for (vt::Renderer* r : engine->module<vt::RenderWorld>().renderers()) {
                    if (!r->isActiveAndEnabled()) continue;
                    const vt::Aabb b = r->worldBounds();
                    const vt::Vec3 nearest = glm::clamp(eye, b.min, b.max);
                    if (glm::length(nearest - eye) < reach && worst++ < 3)
                        ADD_FAILURE() << place.scene << ", view " << view << ", " << f / 60.0f << " s: "
                                      << r->object().name() << " at z " << b.min.z << ".." << b.max.z << ", y "
                                      << b.min.y << ".." << b.max.y << ", camera at y " << eye.y << " z " << eye.z;
                }
            }
        }
    }
}

}  // namespace
}  // namespace velotrax::testing
