// Cameras: the screen <-> world mappings in the game's left-handed frame, GL depth, and which
// camera is the main one.
#include <gtest/gtest.h>

#include "platform/render/camera.h"
#include "platform/render/render_world.h"

namespace vt {
namespace {

void expectNear(Vec3 a, Vec3 b, float tolerance, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, tolerance) << what;
    EXPECT_NEAR(a.y, b.y, tolerance) << what;
    EXPECT_NEAR(a.z, b.z, tolerance) << what;
}

// One camera pose and screen to try. The viewport is in fractions of the screen: {0.5, 0, 0.5, 1}
// starts halfway across and is half as wide.
struct CameraSetup {
    const char* what;
    Vec3 position;
    Vec3 euler;
    bool orthographic;
    ScreenRect viewport;
    int screenWidth, screenHeight;
};

// Takes each point from world to screen and back, then checks the ray through the same pixel. The
// turned poses and the off-centre viewport catch a mapping that is only right for a camera at rest
// on a full screen.
TEST(Camera, ScreenAndWorldPointsRoundTrip) {
    const CameraSetup setups[] = {
        {"perspective at the origin", {0, 0, 0}, {0, 0, 0}, false, {0, 0, 1, 1}, 640, 1136},
        {"perspective, moved and turned", {3, 2, -10}, {15, 40, 5}, false, {0, 0, 1, 1}, 640, 1136},
        {"perspective in the right half of a landscape screen", {0, 1, 0}, {0, -30, 0}, false, {0.5f, 0, 0.5f, 1}, 1280, 720},
        {"orthographic, turned", {1, 5, 0}, {30, 0, 0}, true, {0, 0, 1, 1}, 640, 1136},
    };
    const Vec3 points[] = {{0, 0, 10}, {1.5f, -2, 25}, {-4, 3, 60}, {0.2f, 0.1f, 2}};
    for (const CameraSetup& s : setups) {
        // A new engine for each setup, so no screen size or camera carries over.
        Engine engine;
        engine.module<RenderWorld>().setScreenSize(s.screenWidth, s.screenHeight);
        SceneObject& o = engine.createObject("camera");
        o.setPosition(s.position);
        o.setEulerAngles(s.euler);
        Camera& cam = o.add<Camera>();
        cam.orthographic = s.orthographic;
        cam.viewport = s.viewport;
        for (Vec3 local : points) {
            // Points given in front of the camera, in its own frame.
            const Vec3 world = o.position() + o.rotation() * local;
            const std::string what = std::string(s.what) + ", point " + std::to_string(local.z);
            const Vec3 screen = cam.worldToScreenPoint(world);
            EXPECT_NEAR(screen.z, local.z, 1e-3f) << what << ": z is the distance along the view";
            // The way back needs screen.z as well as the pixel, since a pixel alone fits a whole
            // line of points.
            expectNear(cam.screenToWorldPoint(screen), world, 2e-3f, what);
            // The distance is dropped here, so the ray knows only the pixel and the point must lie
            // somewhere along it.
            const Ray ray = cam.screenPointToRay(Vec2(screen));
            EXPECT_NEAR(glm::length(ray.direction), 1, 1e-5f) << what;
            const Vec3 toPoint = world - ray.origin;
            // The dot product is the distance along the ray only because the direction has unit
            // length, as checked above.
            const Vec3 closest = ray.at(glm::dot(toPoint, ray.direction));
            expectNear(closest, world, 2e-3f, what + ": the ray passes through the point");
            // Measured along the view direction, not from the eye: away from the centre of the
            // view, a perspective ray starts farther than nearClip from the camera's position.
            EXPECT_NEAR(glm::dot(ray.origin - o.position(), o.forward()), cam.nearClip, 1e-3f)
                << what << ": rays start on the near plane";
        }
    }
}

TEST(Camera, PicturesFollowTheGameFrame) {
    Engine engine;  // 640 x 1136
    SceneObject& o = engine.createObject("camera");
    Camera& cam = o.add<Camera>();
    cam.fieldOfView = 60;
    // Half the height of the view at distance 10: 10 * tan(30°), about 5.77. The half width is
    // 640/1136 of that, about 3.25.
    const float top = 10 * std::tan(glm::radians(30.0f));
    struct Case {
        const char* what;
        // Handed to setEulerAngles as it stands, so the numbers are turns about x, y and z; yaw is
        // the second one.
        Vec3 yawPitchRoll;
        Vec3 world;
        Vec2 expectedPixels;
    };
    // Pixels count from the bottom left with y upward, so the centre is (320, 568) and the top of
    // the view is y = 1136.
    const Case cases[] = {
        {"straight ahead is the centre", {0, 0, 0}, {0, 0, 10}, {320, 568}},
        {"the top of the field of view is the top row", {0, 0, 0}, {0, top, 10}, {320, 1136}},
        {"+x is to the right", {0, 0, 0}, {top * 640 / 1136, 0, 10}, {640, 568}},
        // Yaw 90 turns +z toward +x: the camera looks along +x, and its right is -z.
        {"yawed 90: looking along +x", {0, 90, 0}, {10, 0, 0}, {320, 568}},
        {"yawed 90: -z is to the right", {0, 90, 0}, {10, 0, -top * 640 / 1136}, {640, 568}},
    };
    for (const Case& c : cases) {
        o.setEulerAngles(c.yawPitchRoll);
        const Vec3 s = cam.worldToScreenPoint(c.world);
        EXPECT_NEAR(s.x, c.expectedPixels.x, 0.05f) << c.what;
        EXPECT_NEAR(s.y, c.expectedPixels.y, 0.05f) << c.what;
        // Every case lies 10 along the view. The one at the top edge is about 11.5 from the eye
        // and still reads 10, so z is depth, not straight-line distance.
        EXPECT_NEAR(s.z, 10, 1e-4f) << c.what;
    }
    // The last case left the camera yawed by 90 degrees.
    o.setEulerAngles({0, 0, 0});
    EXPECT_LT(cam.worldToScreenPoint({0, 0, -5}).z, 0) << "behind the camera reads as a negative distance";
}

TEST(Camera, ViewProjectionGivesGlDepth) {
    Engine engine;
    SceneObject& o = engine.createObject("camera");
    o.setPosition({0, 0, 5});
    Camera& cam = o.add<Camera>();
    cam.nearClip = 1;
    cam.farClip = 101;
    for (bool ortho : {false, true}) {
        cam.orthographic = ortho;
        const Mat4 vp = cam.viewProjection();
        // The camera stands at z = 5 and looks along +z, so the near plane is at 5 + 1 = 6 and the
        // far plane at 5 + 101 = 106.
        const Vec4 nearClip = vp * Vec4(0, 0, 6, 1), farClip = vp * Vec4(0, 0, 106, 1);
        // GL depth runs from -1 at the near plane to 1 at the far plane once z is divided by w.
        EXPECT_NEAR(nearClip.z / nearClip.w, -1, 1e-4f) << "ortho " << ortho;
        EXPECT_NEAR(farClip.z / farClip.w, 1, 1e-3f) << "ortho " << ortho;
        // The divisions above can't show this: with z and w both negated they give the same depth,
        // yet GL would clip the point.
        EXPECT_GT(nearClip.w, 0) << "points in front have a positive w";
    }
}

// Each case lists cameras in creation order. Enabled belongs to the component and active to its
// object, and either one being off rules a camera out, tagged or not.
TEST(Camera, MainCameraChoice) {
    struct CameraSpec {
        const char* tag;
        bool enabled;
        bool active;
    };
    struct Case {
        const char* what;
        std::vector<CameraSpec> cameras;
        int expected;  // index, or -1 for none
    };
    const Case cases[] = {
        {"no camera", {}, -1},
        {"the tagged one wins over an earlier untagged one", {{"Untagged", true, true}, {"MainCamera", true, true}}, 1},
        {"a disabled tagged one is skipped", {{"MainCamera", false, true}, {"Untagged", true, true}}, 1},
        {"a tagged one on an inactive object is skipped", {{"MainCamera", true, false}, {"MainCamera", true, true}}, 1},
        {"fallback: the first enabled camera", {{"Untagged", false, true}, {"Untagged", true, true}, {"Untagged", true, true}}, 1},
        {"nothing enabled", {{"MainCamera", false, true}}, -1},
    };
    for (const Case& c : cases) {
        Engine engine;
        std::vector<Camera*> made;
        for (const CameraSpec& s : c.cameras) {
            SceneObject& o = engine.createObject("cam");
            o.setTag(s.tag);
            Camera& cam = o.add<Camera>();
            cam.setEnabled(s.enabled);
            o.setActive(s.active);
            // Kept in the order of the specs, so `expected` indexes both lists.
            made.push_back(&cam);
        }
        // Compares addresses, so picking another camera with the same tag fails too. The cast is
        // reached only for an index that isn't negative.
        EXPECT_EQ(Camera::main(engine), c.expected < 0 ? nullptr : made[std::size_t(c.expected)]) << c.what;
    }
}

}  // namespace
}  // namespace vt
