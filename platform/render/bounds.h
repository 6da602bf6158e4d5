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
    // The box around the eight transformed corners, from the centre and the absolute matrix.
    Aabb transformed(const Mat4& m) const {
        if (empty()) return {};
        const Vec3 c = centre();
        const Vec3 e = (max - min) * 0.5f;
        const Vec3 worldCentre = Vec3(m[3]) + Vec3(m[0]) * c.x + Vec3(m[1]) * c.y + Vec3(m[2]) * c.z;
        const Vec3 worldExtent = glm::abs(Vec3(m[0])) * e.x + glm::abs(Vec3(m[1])) * e.y + glm::abs(Vec3(m[2])) * e.z;
        return {worldCentre - worldExtent, worldCentre + worldExtent};
    }
};

}  // namespace vt
