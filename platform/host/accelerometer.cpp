#include "platform/host/accelerometer.h"

#include <SDL2/SDL_sensor.h>

#include <cmath>

namespace vt {

std::optional<Vec3> accelerationFromSensor(float x, float y, float z) {
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z)) return std::nullopt;
    return Vec3{x, y, z} * (-1.0f / SDL_STANDARD_GRAVITY);
}

}  // namespace vt
