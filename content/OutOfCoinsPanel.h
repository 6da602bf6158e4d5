#pragma once
// The panel the bike selection opens when the wallet cannot pay for the bike on show. A release
// on "FreeCoins" opens the free-coins panel, on "BACK" returns to bike selection; either plays the
// click, and the panel then hides itself, as every panel of the menu hands over.
#include <string_view>

#include "platform/core/behaviour.h"
#include "platform/core/handle.h"
#include "platform/render/camera.h"

namespace velotrax::content {

class OutOfCoinsPanel : public vt::Behaviour {
public:
    std::string_view typeName() const override { return "OutOfCoinsPanel"; }

    vt::Ref<vt::Camera> uiCamera;
    vt::Ref<vt::SceneObject> BIKESelectionMenu;
    vt::Ref<vt::SceneObject> freeCoinsMenu;

    void onFrame() override;
};

}  // namespace velotrax::content
