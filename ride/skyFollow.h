#pragma once
// Keeps the sky over the road: after every frame, while the run goes on, it takes the target's x
// and z plus the offset, at the offset's fixed height. After the crash it stays where it is.
#include <string_view>

#include "platform/core/behaviour.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"

namespace velotrax {

class skyFollow : public vt::Behaviour {
public:
    std::string_view typeName() const override { return "skyFollow"; }

    // Designer values.
    vt::Ref<vt::SceneObject> targetTrans;
    vt::Vec3 offset{0};

    vt::Ref<vt::SceneObject> thisTransform;

    void onStarted() override;
    void onAfterFrame() override;
};

}  // namespace velotrax
