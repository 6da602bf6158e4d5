#pragma once
// The HUD's speedometer: after every frame it turns the HUD's speedoMeterNeedle about z towards
// the angle of the bike's forward speed (playerRigidBody velocity z): needleRotations[0] at rest,
// [1] at topSpeed and beyond, linear between. The bike's speed jumps (braking, nitrous, the
// crash), so the needle closes the gap smoothly, by followRate of it a second, never past the
// target and so never outside the two angles. While the bike brakes (neddleIndex 1) the brake mark is shown; the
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
    float followRate = 6;                  // share of the gap closed a second (exponential); 0 jumps

    void onAfterFrame() override;

private:
    bool warned_ = false;
    bool placed_ = false;
    float angle_ = 0;
};

}  // namespace velotrax
