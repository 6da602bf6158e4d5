#include "platform/host/accelerometer.h"

#include <cmath>

namespace vt {

// Standard gravity in m/s^2, the unit the sensors report in.
constexpr float kStandardGravity = 9.80665f;

std::optional<Vec3> accelerationFromSensor(float x, float y, float z) {
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z)) return std::nullopt;
    return Vec3{x, y, z} * (-1.0f / kStandardGravity);
}

}  // namespace vt
