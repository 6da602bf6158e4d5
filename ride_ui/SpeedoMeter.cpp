#include "ride_ui/SpeedoMeter.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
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
        const float target = h.needleRotations[0] + (h.needleRotations[1] - h.needleRotations[0]) * t;
        // The first placement is outright; after it the needle eases over in game time, so it
        // stands still while the game is paused.
        const float dt = engine().time().deltaTime;
        const float share = !placed_ || followRate <= 0 ? 1.0f : 1.0f - std::exp(-followRate * std::max(dt, 0.0f));
        angle_ += (target - angle_) * share;
        placed_ = true;
        vt::Vec3 euler = needle->localEulerAngles();
        needle->setLocalEulerAngles({euler.x, euler.y, angle_});
    }
    if (vt::SceneObject* mark = brakeMark.get()) mark->setActive(h.neddleIndex == 1);
    // The bike only ever sets the index; taking it back here makes it mean "braked this frame".
    h.neddleIndex = 0;
}

}  // namespace velotrax
