#pragma once
// A traffic vehicle. It moves at its own constant speed along its own z axis and spins its wheels;
// a rigid body with every axis frozen is added when it starts so it takes part in contacts while
// its transform moves it. Touching other traffic removes it at once; leaving the view behind the
// bike removes it 1 s later. The bike stops the vehicle it crashed into through StopCar.
#include <string_view>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/handle.h"

namespace velotrax {

class trafficCar : public vt::Behaviour {
public:
    trafficCar();
    std::string_view typeName() const override { return "trafficCar"; }

    // Designer values.
    float speed = 0;
    std::vector<vt::Ref<vt::SceneObject>> wheelObjs;  // every entry must be present
    float wheelTurnSpeed = 0;                          // half the wheels' spin, degrees per second

    vt::Ref<vt::SceneObject> thisTrans;

    void StopCar();

    void onStarted() override;
    void onFrame() override;
    void onCollided(const vt::Collision& collision) override;
    void onNoLongerVisible() override;
};

}  // namespace velotrax
