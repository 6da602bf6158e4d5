#pragma once
// Shows one object while any of a few panels is up and hides it otherwise (the wallet's counter,
// which serves every panel that spends or shows coins), or the other way round (the showroom,
// left undrawn behind the panels that cover the whole screen).
#include <string_view>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/handle.h"

namespace velotrax::content {

class ShowWithPanels : public vt::Behaviour {
public:
    std::string_view typeName() const override { return "ShowWithPanels"; }

    vt::Ref<vt::SceneObject> shown;
    std::vector<vt::Ref<vt::SceneObject>> panels;
    bool shownWhileUp = true;  // false: hidden while any of the panels is up

    void onStarted() override { apply(); }
    void onAfterFrame() override { apply(); }

private:
    void apply();
};

}  // namespace velotrax::content
