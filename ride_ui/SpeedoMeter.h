#pragma once
// The HUD's speedometer: after every frame it turns the HUD's speedoMeterNeedle about z from the
// bike's forward speed (playerRigidBody velocity z): needleRotations[0] at rest, [1] at topSpeed
// and beyond, linear between. While the bike brakes (neddleIndex 1) the brake mark is shown; the
// index is taken back to 0 once read, since the bike only ever sets it.
#include <string_view>

#include "platform/core/behaviour.h"
#include "platform/core/handle.h"

namespace velotrax {

class UIControl;

class SpeedoMeter : public vt::Behaviour {
public:
    std::string_view typeName() const override { return "SpeedoMeter"; }

    // Designer values.
    vt::Ref<UIControl> hud;                // UIControl::Static when left empty
    float topSpeed = 30;                   // forward speed at the last needle angle
    vt::Ref<vt::SceneObject> brakeMark;    // optional, active while braking

    void onAfterFrame() override;

private:
    bool warned_ = false;
};

}  // namespace velotrax
