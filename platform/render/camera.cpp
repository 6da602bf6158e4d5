/*
 * Turns a camera's settings and its object's pose into matrices, and converts points between world
 * and screen with them. pixelRect() feeds aspect(), which feeds the projection, and both point
 * conversions use the combined matrix. Nothing is cached: moving the object or resizing the screen
 * shows in the next call. Attaching registers the camera with the RenderWorld, whose list main()
 * searches.
 */
#include "platform/render/camera.h"

#include <cmath>

#include "platform/render/render_world.h"

namespace vt {
namespace {
// The game's eye space (looking along +z) to GL's (looking along -z).
const Mat4 kFlipZ = glm::scale(Mat4(1), Vec3(1, 1, -1));
}  // namespace

Camera* Camera::main(Engine& engine) {
    RenderWorld* world = engine.findModule<RenderWorld>();
    if (!world) return nullptr;
    Camera* fallback = nullptr;
    for (Camera* c : world->cameras()) {
        if (!c || !c->isActiveAndEnabled()) continue;
        if (c->object().tag() == kMainTag) return c;
        // Only remembered, not returned, since a tagged camera may still follow in the list.
        if (!fallback) fallback = c;
    }
    return fallback;
}

// On a 1920 x 1080 screen, a viewport of x 0.5 and width 0.5 starts at pixel 960 and is 960 wide.
ScreenRect Camera::pixelRect() const {
    const Screen& s = engine().module<RenderWorld>().screen();
    return {viewport.x * float(s.width), viewport.y * float(s.height), viewport.width * float(s.width),
            viewport.height * float(s.height)};
}

float Camera::aspect() const {
    const ScreenRect r = pixelRect();
    return r.height > 0 ? r.width / r.height : 1.0f;
}

Mat4 Camera::viewMatrix() const {
    const SceneObject& o = object();
    // Scale is left out: a scaled camera object does not stretch the picture.
    const Mat4 pose = glm::translate(Mat4(1), o.position()) * glm::mat4_cast(o.rotation());
    // The rightmost factor acts first: a point 5 units ahead has z = 5 after the inverse pose and
    // -5 after the flip, which is in front for GL.
    return kFlipZ * glm::inverse(pose);
}

Mat4 Camera::projectionMatrix(float aspectRatio) const {
    if (orthographic) {
        // With orthographicSize 5 and an aspect of 1.6, w is 8, so the view is 16 units wide and
        // 10 high.
        const float h = orthographicSize, w = h * aspectRatio;
        return glm::ortho(-w, w, -h, h, nearClip, farClip);
    }
    return glm::perspective(glm::radians(fieldOfView), aspectRatio, nearClip, farClip);
}

Ray Camera::screenPointToRay(Vec2 p) const {
    const Vec3 nearPoint = screenToWorldPoint({p, nearClip});
    // Any second distance on the same pixel gives the direction; one unit past the near plane
    // keeps it independent of farClip.
    const Vec3 farPoint = screenToWorldPoint({p, nearClip + 1});
    return {nearPoint, glm::normalize(farPoint - nearPoint)};
}

Vec3 Camera::worldToScreenPoint(Vec3 world) const {
    const ScreenRect r = pixelRect();
    const Vec4 clip = viewProjection() * Vec4(world, 1);
    const float distance = glm::dot(world - object().position(), object().forward());
    // A point on the eye plane of a perspective camera has no image; keep the numbers finite.
    const float w = std::abs(clip.w) > 1e-12f ? clip.w : 1e-12f;
    const Vec2 ndc = Vec2(clip) / w;
    return {r.x + (ndc.x + 1) * 0.5f * r.width, r.y + (ndc.y + 1) * 0.5f * r.height, distance};
}

Vec3 Camera::screenToWorldPoint(Vec3 screen) const {
    const ScreenRect r = pixelRect();
    // Undoes the mapping in worldToScreenPoint(): the left edge gives -1, the right edge 1. A
    // viewport without area gives 0, the centre.
    const Vec2 ndc{r.width > 0 ? (screen.x - r.x) / r.width * 2 - 1 : 0,
                   r.height > 0 ? (screen.y - r.y) / r.height * 2 - 1 : 0};
    // Through the far plane, then along the view ray to the asked distance.
    const Mat4 inverse = glm::inverse(viewProjection());
    Vec4 far = inverse * Vec4(ndc, 1, 1);
    Vec4 near = inverse * Vec4(ndc, -1, 1);
    // The inverse matrix leaves homogeneous points, so each needs its own division by w.
    const Vec3 farPoint = Vec3(far) / far.w, nearPoint = Vec3(near) / near.w;
    const Vec3 eye = object().position(), forward = object().forward();
    const float nearDistance = glm::dot(nearPoint - eye, forward);
    const float farDistance = glm::dot(farPoint - eye, forward);
    // Distance along forward changes linearly between the two points: the near plane gives t = 0,
    // the far plane 1. t is not clamped, so distances outside the clip range extrapolate along the
    // same line.
    const float t = (screen.z - nearDistance) / (farDistance - nearDistance);
    return nearPoint + (farPoint - nearPoint) * t;
}

void Camera::onAttached() { engine().module<RenderWorld>().addCamera(*this); }
void Camera::onDetached() { engine().module<RenderWorld>().removeCamera(*this); }

}  // namespace vt
