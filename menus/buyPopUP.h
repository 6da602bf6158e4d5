#pragma once
// The bike purchase confirmation: shows the price, and on "YES" marks the bike on show as owned
// and pays BIKECost from the wallet; "YES" and "NO" both return to the bike selection panel.
// The balance was tested before the popup opened, so it is not tested again.
#include <cstdint>
#include <string_view>

#include "menus/ButtonPick.h"
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/render/camera.h"
#include "platform/ui/text3d.h"

namespace velotrax {

class buyPopUP : public vt::Behaviour {
public:
    std::string_view typeName() const override { return "buyPopUP"; }

    // Designer values.
    vt::Ref<vt::Text3D> costText;
    vt::Ref<vt::SceneObject> BIKESelectionMenu;
    vt::Ref<vt::Camera> uiCamera;
    // The price being confirmed; written by the bike selection just before the popup opens.
    static inline int32_t BIKECost = 0;

    static void resetProcessState();

    void MouseUp(vt::Vec3 position);

    void onEnabled() override;
    void onFrame() override;

private:
    OpeningFrame opening_;
};

}  // namespace velotrax
