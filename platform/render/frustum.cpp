#include "platform/render/frustum.h"

namespace vt {

Frustum::Frustum(const Mat4& m) {
    // Rows of the matrix (glm is column-major: m[col][row]).
    auto row = [&m](int r) { return Vec4(m[0][r], m[1][r], m[2][r], m[3][r]); };
    const Vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    const Vec4 raw[6] = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    for (int i = 0; i < 6; ++i) {
        const Vec3 n(raw[i]);
        const float len = glm::length(n);
        planes_[i] = len > 0 ? Plane{n / len, raw[i].w / len} : Plane{Vec3(0), 1};
    }
}

bool Frustum::intersects(const Aabb& box) const {
    if (box.empty()) return false;
    for (const Plane& p : planes_) {
        // The corner furthest along the plane's inward normal: if even it is outside, all are.
        const Vec3 far{p.normal.x >= 0 ? box.max.x : box.min.x, p.normal.y >= 0 ? box.max.y : box.min.y,
                       p.normal.z >= 0 ? box.max.z : box.min.z};
        if (p.distance(far) < 0) return false;
    }
    return true;
}

bool Frustum::contains(Vec3 point) const {
    for (const Plane& p : planes_)
        if (p.distance(point) < 0) return false;
    return true;
}

}  // namespace vt
