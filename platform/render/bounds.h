#pragma once
// Axis-aligned boxes, in whatever space their corners are given in. An empty box (the default)
// contains nothing and stays empty when transformed.
#include <limits>

#include "platform/core/math.h"

namespace vt {

struct Aabb {
    Vec3 min{std::numeric_limits<float>::max()};
    Vec3 max{std::numeric_limits<float>::lowest()};

    static Aabb fromCentre(Vec3 centre, Vec3 size) { return {centre - size * 0.5f, centre + size * 0.5f}; }
    bool empty() const { return min.x > max.x || min.y > max.y || min.z > max.z; }
    Vec3 centre() const { return (min + max) * 0.5f; }
    Vec3 size() const { return empty() ? Vec3(0) : max - min; }
    void include(Vec3 p) {
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
    bool contains(Vec3 p) const {
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y && p.z >= min.z && p.z <= max.z;
    }
    // The box around the eight transformed corners.
    Aabb transformed(const Mat4& m) const {
        if (empty()) return {};
        Aabb out;
        for (int i = 0; i < 8; ++i) {
            const Vec3 corner{(i & 1) ? max.x : min.x, (i & 2) ? max.y : min.y, (i & 4) ? max.z : min.z};
            out.include(Vec3(m * Vec4(corner, 1)));
        }
        return out;
    }
};

}  // namespace vt
