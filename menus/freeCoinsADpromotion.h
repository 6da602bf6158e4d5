#pragma once
// The free-coins promotion panel: "Download" does nothing; "BACK" returns to bike selection.
#include <string_view>

#include "menus/ButtonPick.h"
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"
#include "platform/render/camera.h"

namespace velotrax {

class freeCoinsADpromotion : public vt::Behaviour {
public:
    std::string_view typeName() const override { return "freeCoinsADpromotion"; }

    // Designer values.
    vt::Ref<vt::SceneObject> BIKESelectionMenu;
    vt::Ref<vt::Camera> uiCamera;

    void onEnabled() override;
    void onFrame() override;

private:
    OpeningFrame opening_;
};

}  // namespace velotrax
