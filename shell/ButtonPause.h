#pragma once
// A pause popup: opening shows popUp, fades fadeImage's sprite to opaque white over 0.2 s and
// stops game time 0.2 s later; closing restores time scale 1, hides popUp, fades the sprite to
// transparent black and cancels a time stop still pending (a quick close must not freeze a game
// whose popup is gone).
#include <string_view>

#include "platform/core/behaviour.h"
#include "platform/core/handle.h"

namespace vt { class Sprite; }

namespace velotrax {

class ButtonPause : public vt::Behaviour {
public:
    ButtonPause();
    std::string_view typeName() const override { return "ButtonPause"; }

    vt::Ref<vt::SceneObject> popUp;
    vt::Ref<vt::SceneObject> fadeImage;

    void onCreated() override;
    void PopupOpen();
    void PopupClose();
    void TimeStop();

private:
    vt::Ref<vt::Sprite> _sprite;
};

}  // namespace velotrax
