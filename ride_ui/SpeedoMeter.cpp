#include "ride_ui/SpeedoMeter.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "ride_ui/UIControl.h"

namespace velotrax {

void SpeedoMeter::onAfterFrame() {
    UIControl& h = hud ? *hud : *UIControl::Static;
    if (h.needleRotations.size() < 2) {
        if (!warned_) vt::logWarning("SpeedoMeter: needleRotations needs two angles (rest, top speed); the needle stays");
        warned_ = true;
    } else if (vt::SceneObject* needle = h.speedoMeterNeedle.get()) {
        // No bike yet (before the run controller hands it over) reads as standing still.
        const vt::RigidBody* body = h.playerRigidBody.get();
        const float speed = body ? std::abs(body->velocity().z) : 0.0f;
        const float t = topSpeed > 0 ? std::clamp(speed / topSpeed, 0.0f, 1.0f) : 0.0f;
        const float angle = h.needleRotations[0] + (h.needleRotations[1] - h.needleRotations[0]) * t;
        vt::Vec3 euler = needle->localEulerAngles();
        needle->setLocalEulerAngles({euler.x, euler.y, angle});
    }
    if (vt::SceneObject* mark = brakeMark.get()) mark->setActive(h.neddleIndex == 1);
    // The bike only ever sets the index; taking it back here makes it mean "braked this frame".
    h.neddleIndex = 0;
}

}  // namespace velotrax
