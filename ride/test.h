#pragma once
// Tilts an object forward and back: each press of the up-arrow key turns it to -30 degrees about
// x over 0.5 s and, once there, back to level over 0.5 s, then sends "StateChange" to it.
#include <string_view>

#include "platform/core/behaviour.h"
#include "platform/core/handle.h"

namespace velotrax {

class test : public vt::Behaviour {
public:
    test();
    std::string_view typeName() const override { return "test"; }

    vt::Ref<vt::SceneObject> gb;  // designer value: the object to tilt

    // The tilt forward; when done it calls normalPosition by name.
    void Brake_rotation();
    // The tilt back to level.
    void normalPosition();

    void onFrame() override;
};

}  // namespace velotrax
