#pragma once
// The game's coordinate conventions on top of glm.
// x right, y up, z forward along the road. Euler angles are degrees and compose as z, then x,
// then y (roll, pitch, yaw): a positive yaw turns +z toward +x, a positive roll lifts +x toward +y.
#define GLM_FORCE_SILENT_WARNINGS
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

namespace vt {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    friend bool operator==(const Color&, const Color&) = default;
};

inline constexpr Vec3 kRight{1, 0, 0};
inline constexpr Vec3 kUp{0, 1, 0};
inline constexpr Vec3 kForward{0, 0, 1};

// Rotation from Euler angles in degrees (x = pitch, y = yaw, z = roll), applied roll, pitch, yaw.
Quat eulerDegrees(Vec3 degrees);
inline Quat eulerDegrees(float x, float y, float z) { return eulerDegrees(Vec3{x, y, z}); }
// The Euler angles in degrees of a rotation, each in [0, 360), matching eulerDegrees.
Vec3 toEulerDegrees(const Quat& q);

// Linear interpolation with the factor clamped to 0..1.
inline float lerpClamped(float a, float b, float t) {
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    return a + (b - a) * t;
}
inline float clampf(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }

}  // namespace vt

namespace vt {
// A ray in world space; direction is unit length.
struct Ray {
    Vec3 origin{0};
    Vec3 direction{0, 0, 1};
    Vec3 at(float distance) const { return origin + direction * distance; }
};
}  // namespace vt
