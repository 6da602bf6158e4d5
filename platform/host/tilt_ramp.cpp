/*
 * Eases a tilt value toward the goal set by keys or stick, one time step per advance() call.
 */
#include "platform/host/tilt_ramp.h"

#include <algorithm>
#include <cmath>

namespace vt {

float TiltRamp::target() const {
    // Both keys together cancel to 0, which lets the stick decide.
    const float keys = (right_ ? 1.0f : 0.0f) - (left_ ? 1.0f : 0.0f);
    if (keys != 0) return keys;
    if (std::abs(stick_) > kStickDeadZone) return std::clamp(stick_, -1.0f, 1.0f);
    return 0;
}

float TiltRamp::advance(float dt) {
    // Written this way round so that a NaN dt is also turned away.
    if (!(dt > 0)) return value_;
    const float goal = target();
    // Leaning further the same way rises; anything else (release, reversal) first falls to 0.
    const bool rising = goal != 0 && (value_ == 0 || (goal > 0) == (value_ > 0)) && std::abs(goal) > std::abs(value_);
    if (rising) {
        const float step = dt / kRiseSeconds;
        value_ = goal > 0 ? std::min(goal, value_ + step) : std::max(goal, value_ - step);
    } else {
        const float step = dt / kFallSeconds;
        // A reversal stops at 0 first: from 0.5 toward -1 with dt 0.02, the value goes 0.3, 0.1,
        // 0, and then rises the other way.
        const float towards = (goal != 0 && (goal > 0) == (value_ > 0)) ? goal : 0.0f;
        value_ = value_ > towards ? std::max(towards, value_ - step) : std::min(towards, value_ + step);
    }
    return value_;
}

}  // namespace vt
