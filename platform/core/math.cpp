#include "platform/core/math.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace vt {

namespace {
// A turn by +0 is exactly the identity (cos 0 = 1, sin +0 = +0), so most turns, which are about
// one axis, skip two thirds of the sines and cosines. A -0 takes the general path: its sine is -0.
Quat turn(float radians, Vec3 axis) {
    if (radians == 0 && !std::signbit(radians)) return Quat(1, 0, 0, 0);
    return glm::angleAxis(radians, axis);
}
}  // namespace

static_assert(sizeof(Vec3) == 3 * sizeof(std::uint32_t));

Quat eulerDegrees(Vec3 d) {
    // The same turns are asked for again and again (a vehicle's wheels all turn by the same angle
    // each frame), so recent answers are kept, keyed on the angles' exact bits.
    struct Recent {
        std::uint32_t bits[3] = {0, 0, 0};
        Quat q{1, 0, 0, 0};  // the answer for 0, 0, 0
    };
    constexpr std::size_t kRecent = 16;
    thread_local Recent recent[kRecent];
    std::uint32_t bits[3];
    std::memcpy(bits, &d, sizeof bits);
    const std::uint32_t hash = (bits[0] * 0x9E3779B1u) ^ (bits[1] * 0x85EBCA77u) ^ (bits[2] * 0xC2B2AE3Du);
    Recent& slot = recent[(hash >> 16) % kRecent];
    if (slot.bits[0] == bits[0] && slot.bits[1] == bits[1] && slot.bits[2] == bits[2]) return slot.q;
    const Vec3 r = glm::radians(d);
    const Quat yaw = turn(r.y, kUp);
    const Quat pitch = turn(r.x, kRight);
    const Quat roll = turn(r.z, kForward);
    const Quat q = yaw * pitch * roll;
    std::memcpy(slot.bits, bits, sizeof bits);
    slot.q = q;
    return q;
}

Vec3 toEulerDegrees(const Quat& q) {
    // M = Ry * Rx * Rz; glm matrices are column-major: m[col][row].
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    const float sinPitch = -m[2][1];
    float pitch, yaw, roll;
    if (std::abs(sinPitch) > 0.99999f) {
        // Gimbal lock: roll folds into yaw.
        pitch = std::copysign(glm::half_pi<float>(), sinPitch);
        yaw = std::atan2(-m[0][2], m[0][0]);
        roll = 0;
    } else {
        pitch = std::asin(sinPitch);
        yaw = std::atan2(m[2][0], m[2][2]);
        roll = std::atan2(m[0][1], m[1][1]);
    }
    auto wrap = [](float deg) {
        float w = std::fmod(deg, 360.0f);
        if (w < 0) w += 360.0f;
        if (w >= 359.9995f) w = 0;
        return w;
    };
    return {wrap(glm::degrees(pitch)), wrap(glm::degrees(yaw)), wrap(glm::degrees(roll))};
}

}  // namespace vt
