#include "platform/input/tilt_adjust.h"

#include <algorithm>
#include <cmath>

namespace vt {
namespace {

bool finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// The shortest turn taking direction `from` onto `to` (both of length 1).
Quat turnBetween(Vec3 from, Vec3 to) {
    const float d = glm::dot(from, to);
    if (d > 1 - 1e-6f) return Quat(1, 0, 0, 0);
    if (d < -1 + 1e-6f) {
        // Opposite: half a turn about any axis square to both; x is square to level's z.
        Vec3 axis = glm::cross(Vec3(1, 0, 0), from);
        if (glm::length(axis) < 1e-4f) axis = glm::cross(Vec3(0, 1, 0), from);
        return glm::angleAxis(glm::pi<float>(), glm::normalize(axis));
    }
    const Vec3 axis = glm::cross(from, to);
    return glm::normalize(Quat(1 + d, axis.x, axis.y, axis.z));
}

}  // namespace

Vec3 adjustTilt(Vec3 reading, const TiltAdjust& adjust) {
    if (adjust.isIdentity()) return reading;
    Vec3 v = reading;
    const float length = glm::length(adjust.centre);
    if (finite(adjust.centre) && length > 1e-3f) v = turnBetween(adjust.centre / length, kLevelTilt) * v;
    const float s = std::isfinite(adjust.sensitivity) ? adjust.sensitivity : 1.0f;
    if (s != 1) v.x = std::clamp(v.x * s, -1.0f, 1.0f);
    return v;
}

}  // namespace vt
