#pragma once
// Reveals two stars one after the other: 0.3 s and 0.5 s of game time after it starts.
#include <string_view>

#include "platform/core/behaviour.h"
#include "platform/core/handle.h"

namespace velotrax {

class starManager : public vt::Behaviour {
public:
    starManager();
    std::string_view typeName() const override { return "starManager"; }

    vt::Ref<vt::SceneObject> starObj01;
    vt::Ref<vt::SceneObject> starObj02;

    void onStarted() override;
    void StarObj01();
    void StarObj02();
};

}  // namespace velotrax
