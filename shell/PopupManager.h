#pragma once
// A popup with a colour fade and a scale animation: opening switches containBox on, fades its
// sprite in (0.2 s, out-quadratic) and scales popUp to 1 (0.2 s, in-elastic); closing fades the
// sprite out, scales popUp to 0 in 0.01 s and switches containBox off at once. The faded sprite
// is containBox's own, taken when created; without one only the scale and the switch happen.
#include <string_view>

#include "platform/core/behaviour.h"
#include "platform/core/handle.h"

namespace vt { class Sprite; }

namespace velotrax {

class PopupManager : public vt::Behaviour {
public:
    PopupManager();
    std::string_view typeName() const override { return "PopupManager"; }

    vt::Ref<vt::SceneObject> popUp;
    vt::Ref<vt::SceneObject> containBox;

    void onCreated() override;
    void PopupOpen();
    void PopupClose();

private:
    vt::Ref<vt::Sprite> _sprite;
};

}  // namespace velotrax
