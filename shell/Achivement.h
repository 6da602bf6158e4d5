#pragma once
// The achievements popup, the messages popup's twin: taps on "heart_btn" and "coins_btn" read an
// item (the second also logs "coins") and count the badge down, "Btn_back" fades the popup away
// and hides it 1 s later, "menu04_achivement" shows it. The single badge picture shows the
// single-unread sprite at a count of 1 and is destroyed at 0.
#include <string>
#include <string_view>

#include "platform/core/behaviour.h"
#include "platform/core/handle.h"

namespace vt { class AlphaWidget; }

namespace velotrax {

class Achivement : public vt::Behaviour {
public:
    Achivement();
    std::string_view typeName() const override { return "Achivement"; }

    vt::Ref<vt::SceneObject> heartNormal;
    vt::Ref<vt::SceneObject> heartDim;
    vt::Ref<vt::SceneObject> coinsNormal;
    vt::Ref<vt::SceneObject> conisDim;
    vt::Ref<vt::SceneObject> progress_02;
    vt::Ref<vt::SceneObject> progress_02_dim;
    vt::Ref<vt::SceneObject> progress_03;
    vt::Ref<vt::SceneObject> progress_03_dim;
    vt::Ref<vt::SceneObject> Popup;
    vt::Ref<vt::SceneObject> onoffPaner;
    vt::Ref<vt::SceneObject> alramImageOut;
    vt::Ref<vt::SceneObject> scrollBox;

    void onFrame() override;
    void PopupClose();

    int unreadCount() const { return alramTime; }

private:
    void handleTap(const std::string& name);
    void updateBadge();

    int alramTime = 2;
    vt::Ref<vt::AlphaWidget> popUpAlpha;
    vt::Ref<vt::AlphaWidget> panneAlpha;
};

}  // namespace velotrax
