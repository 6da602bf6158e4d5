#pragma once
// The player's steering settings applied to the device's acceleration before anything reads it:
// a re-centre (the tilt the device was held at when the player asked becomes level) and a
// sensitivity on the sideways lean.
#include "platform/core/math.h"

namespace vt {

// Lying flat, face up, a device reads -1 g on z: the rest the game was tuned for.
inline constexpr Vec3 kLevelTilt{0, 0, -1};

struct TiltAdjust {
    Vec3 centre = kLevelTilt;  // the reading that counts as level
    float sensitivity = 1;     // times the sideways lean (x); the result's x is kept within +-1 g

    // Nothing to do: the reading passes through unchanged, bit for bit.
    bool isIdentity() const { return sensitivity == 1 && centre == kLevelTilt; }
};

// The reading turned by the rotation that takes `centre`'s direction onto level (so holding the
// device as at the re-centre reads as lying flat, and a lean from there reads as a lean), then
// x scaled by the sensitivity. A centre of no length or not a number counts as level.
Vec3 adjustTilt(Vec3 reading, const TiltAdjust& adjust);

}  // namespace vt
