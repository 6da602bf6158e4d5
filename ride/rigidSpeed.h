#pragma once
// A needle that follows its object's rigid body: every frame its world rotation becomes a roll of
// the body's vertical speed in degrees.
#include <string_view>

#include "platform/core/behaviour.h"
#include "platform/core/handle.h"

namespace velotrax {

class rigidSpeed : public vt::Behaviour {
public:
    std::string_view typeName() const override { return "rigidSpeed"; }

    // Designer value.
    vt::Ref<vt::SceneObject> needle;

    void onFrame() override;
};

}  // namespace velotrax
