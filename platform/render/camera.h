#pragma once
// Cameras. A camera looks along its object's forward axis (+z), with +x to the right of the
// picture and +y up: the game's own left-handed frame. Screen points are pixels with the origin
// at the bottom-left of the drawable area, y up; the camera draws into its viewport, a rectangle
// of that area given in fractions 0..1.
//
// GL conversion happens only here: viewMatrix() maps the world into OpenGL's right-handed eye
// space (looking down -z), i.e. the inverse of the camera's pose followed by a flip of z, and
// projectionMatrix() is OpenGL's usual perspective (or orthographic) matrix to clip space with
// depth -w..w. Their product takes world points straight to GL clip space. The flip mirrors, so
// a front face (mesh.h: cross(b - a, c - a) outward) winds clockwise on screen.
//
// Camera::main(): the first enabled camera on an active object tagged "MainCamera", else the
// first enabled camera on an active object, else null ("first" is the order cameras were added).
#include "platform/core/engine.h"
#include "platform/core/math.h"
#include "platform/render/frustum.h"

namespace vt {

struct ScreenRect {
    float x = 0, y = 0, width = 1, height = 1;
    friend bool operator==(const ScreenRect&, const ScreenRect&) = default;
};

// What a camera paints before its objects: the scene's sky colour, its own background colour,
// only a fresh depth buffer (a camera that draws over another), or nothing.
enum class CameraClear { Sky, Background, DepthOnly, Nothing };

class Camera : public Component {
public:
    static inline constexpr const char* kMainTag = "MainCamera";
    static Camera* main(Engine& engine);

    bool orthographic = false;
    float fieldOfView = 60;        // vertical, degrees (perspective)
    float orthographicSize = 5;    // half the viewport's height in world units (orthographic)
    float nearClip = 0.3f;
    float farClip = 1000;
    ScreenRect viewport;           // fractions of the screen
    float depth = 0;               // draw order: lower depths draw first
    CameraClear clear = CameraClear::Sky;
    Color background{0.19f, 0.3f, 0.47f, 1};
    // The scene promises that its opaque objects (a sky and the ground, say) cover every pixel
    // this camera sees, so its clear colour never shows. Where the clear is not free (the
    // software rasteriser fills it in behind the world, a depth test over the whole view), the
    // drawer then leaves it out; a pixel the scene leaves uncovered keeps an earlier frame's colour.
    bool backdropCoversView = false;

    // The viewport in pixels for the render world's screen.
    ScreenRect pixelRect() const;
    float aspect() const;

    Mat4 viewMatrix() const;
    Mat4 projectionMatrix(float aspect) const;
    Mat4 viewProjection() const { return projectionMatrix(aspect()) * viewMatrix(); }
    Frustum frustum() const { return Frustum(viewProjection()); }
    bool sees(const Aabb& worldBox) const { return frustum().intersects(worldBox); }

    // A world ray through a screen point (pixels), starting on the near plane, direction unit
    // length. Perspective rays spread from the eye; orthographic rays are parallel to the view.
    Ray screenPointToRay(Vec2 screenPoint) const;
    // x, y: pixels; z: distance in front of the camera along its view axis (negative behind).
    Vec3 worldToScreenPoint(Vec3 world) const;
    // The inverse: screen pixels plus a distance along the view axis.
    Vec3 screenToWorldPoint(Vec3 screen) const;

protected:
    void onAttached() override;
    void onDetached() override;
};

}  // namespace vt
