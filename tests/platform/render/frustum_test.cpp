// Frustum culling of boxes against a camera's view.
#include <gtest/gtest.h>

#include "platform/render/camera.h"
#include "platform/render/render_world.h"

namespace vt {
namespace {

TEST(Frustum, BoxesAgainstTheView) {
    Engine engine;  // 640 x 1136, portrait
    SceneObject& o = engine.createObject("camera");
    Camera& cam = o.add<Camera>();
    cam.fieldOfView = 60;
    cam.nearClip = 0.5f;
    cam.farClip = 100;
    // At distance d the view is 2 d tan(30) high and 640/1136 of that wide.
    const float halfHeightAt10 = 10 * std::tan(glm::radians(30.0f));
    // About 5.77 high and 3.25 wide, each measured from the centre line.
    const float halfWidthAt10 = halfHeightAt10 * 640 / 1136;
    // Full sizes, not half extents: the box reaches 0.5 to each side. Centred 0.6 past the right
    // edge, its inner side is at about 3.35, outside the 3.25 limit; centred 0.4 past it, the side
    // is at 3.15 and the box is seen.
    const Vec3 thin{1, 1, 0.2f};
    struct Case {
        const char* what;
        Vec3 yaw;
        Aabb box;
        bool seen;
    };
    // The box around the camera spans -25 to 25 and has no corner in view, so testing corners
    // alone would miss it. A default Aabb is empty and must not count as seen.
    const Case cases[] = {
        {"straight ahead", {}, Aabb::fromCentre({0, 0, 10}, Vec3(1)), true},
        {"behind", {}, Aabb::fromCentre({0, 0, -10}, Vec3(1)), false},
        {"beyond the far plane", {}, Aabb::fromCentre({0, 0, 102}, Vec3(2)), false},
        {"across the far plane", {}, Aabb::fromCentre({0, 0, 100}, Vec3(2)), true},
        {"across the near plane", {}, Aabb::fromCentre({0, 0, 0.5f}, Vec3(0.4f)), true},
        {"between the eye and the near plane", {}, Aabb::fromCentre({0, 0, 0.2f}, Vec3(0.1f)), false},
        // Thin in z, so the edge's distance barely changes across the box.
        {"just past the right edge", {}, Aabb::fromCentre({halfWidthAt10 + 0.6f, 0, 10}, thin), false},
        {"over the right edge", {}, Aabb::fromCentre({halfWidthAt10 + 0.4f, 0, 10}, thin), true},
        {"just above the top edge", {}, Aabb::fromCentre({0, halfHeightAt10 + 0.6f, 10}, thin), false},
        {"over the top edge", {}, Aabb::fromCentre({0, halfHeightAt10 + 0.4f, 10}, thin), true},
        {"around the camera", {}, Aabb::fromCentre({0, 0, 0}, Vec3(50)), true},
        {"empty", {}, Aabb{}, false},
        {"yawed 90: ahead along +x", {0, 90, 0}, Aabb::fromCentre({10, 0, 0}, Vec3(1)), true},
        {"yawed 90: the old forward is off to the side", {0, 90, 0}, Aabb::fromCentre({0, 0, 10}, Vec3(1)), false},
        {"yawed 180: behind is now ahead", {0, 180, 0}, Aabb::fromCentre({0, 0, -10}, Vec3(1)), true},
    };
    for (const Case& c : cases) {
        // Sets the whole orientation rather than adding to it, so the order of the cases doesn't
        // matter.
        o.setEulerAngles(c.yaw);
        EXPECT_EQ(cam.sees(c.box), c.seen) << c.what;
    }
}

TEST(Frustum, OrthographicViewIsABox) {
    Engine engine;
    engine.module<RenderWorld>().setScreenSize(100, 100);
    SceneObject& o = engine.createObject("camera");
    Camera& cam = o.add<Camera>();
    cam.orthographic = true;
    // Half the height of the view. On the square screen the half width is 5 too, so the view spans
    // -5 to 5 in x and y, and 0 to 50 in z.
    cam.orthographicSize = 5;
    cam.nearClip = 0;
    cam.farClip = 50;
    EXPECT_TRUE(cam.sees(Aabb::fromCentre({4.5f, 4.5f, 49}, Vec3(0.5f)))) << "the far corner";
    // The box starts at x = 5.25. A 60 degree perspective view would reach about 5.77 at this
    // distance and see it.
    EXPECT_FALSE(cam.sees(Aabb::fromCentre({5.5f, 0, 10}, Vec3(0.5f)))) << "no widening with distance";
}

}  // namespace
}  // namespace vt
