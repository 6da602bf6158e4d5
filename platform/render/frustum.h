#pragma once
// A view volume as six planes in world space, taken from a combined projection x view matrix
// (OpenGL clip space, depth -w..w). The box test is the usual conservative one: a box that lies
// outside the volume but near one of its edges or corners may still count as inside; a box that
// touches the volume always counts.
#include <array>

#include "platform/core/math.h"
#include "platform/render/bounds.h"

namespace vt {

struct Plane {
    Vec3 normal{0, 1, 0};  // points into the volume
    float offset = 0;      // dot(normal, p) + offset >= 0 inside
    float distance(Vec3 p) const { return glm::dot(normal, p) + offset; }
};

class Frustum {
public:
    Frustum() = default;
    explicit Frustum(const Mat4& viewProjection);

    bool intersects(const Aabb& box) const;
    bool contains(Vec3 point) const;
    const std::array<Plane, 6>& planes() const { return planes_; }

private:
    std::array<Plane, 6> planes_{};  // left, right, bottom, top, near, far
};

}  // namespace vt
