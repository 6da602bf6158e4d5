#pragma once
// An accelerometer reading as the input model's device acceleration. SDL reports the push that
// holds the device up against gravity, in m/s^2, axes fixed to a portrait screen (x right, y up,
// z out of the screen): lying face up reads +9.8 on z. The game wants where gravity pulls, in g,
// on the same axes: face up is -1 on z and a right edge tipped down is +x, the way the keys and
// the stick steer right.
#include <optional>

#include "platform/core/math.h"

namespace vt {

// Nothing for a reading that is not a number (a sensor glitch must not reach the steering).
std::optional<Vec3> accelerationFromSensor(float x, float y, float z);

}  // namespace vt
