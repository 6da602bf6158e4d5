#pragma once
// A scene's look around the objects: ambient light, linear fog (by distance from the camera) and
// the sky colour that cameras clearing to the sky paint first. Reset to these defaults whenever a
// scene is replaced; the scene's builder sets its own.
#include "platform/core/math.h"

namespace vt {

struct Environment {
    Color ambient{0.4f, 0.4f, 0.45f, 1};
    bool fog = false;
    Color fogColour{0.7f, 0.75f, 0.8f, 1};
    float fogStart = 50;
    float fogEnd = 300;
    Color sky{0.45f, 0.65f, 0.9f, 1};
};

}  // namespace vt
