#pragma once
// The messages popup with its notification badge. Every frame it reacts to a tap on its own
// buttons (found by the interface's ray cast under the pointer; the first name match of
// "heart_normal", "conis_normal", "button_back", "menu03_message" acts): reading an item swaps
// its looks to read and counts the badge down, also when tapped again; the back button fades the
// popup away and hides it 1 s later; the menu button shows it. Whatever the input, the badge shows
// the single-unread pictures at a count of 1 and is destroyed at 0.
#include <string>
#include <string_view>

#include "platform/core/behaviour.h"
#include "platform/core/handle.h"

namespace vt { class AlphaWidget; }

namespace velotrax {

class Messages : public vt::Behaviour {
public:
    Messages();
    std::string_view typeName() const override { return "Messages"; }

    vt::Ref<vt::SceneObject> heartNormal;
    vt::Ref<vt::SceneObject> heartDim;
    vt::Ref<vt::SceneObject> coinsNormal;
    vt::Ref<vt::SceneObject> conisDim;
    vt::Ref<vt::SceneObject> list01Normal;
    vt::Ref<vt::SceneObject> list01Dim;
    vt::Ref<vt::SceneObject> list02Normal;
    vt::Ref<vt::SceneObject> list02Dim;
    vt::Ref<vt::SceneObject> Popup;
    vt::Ref<vt::SceneObject> onoffPaner;
    vt::Ref<vt::SceneObject> alramImageIn;
    vt::Ref<vt::SceneObject> alramImageOut;
    vt::Ref<vt::SceneObject> scrollBox;

    void onFrame() override;
    void PopupClose();

    // The unread count the badge shows (starts at 2; may go below 0).
    int unreadCount() const { return alramTime; }

private:
    void handleTap(const std::string& name);
    void updateBadge();

    int alramTime = 2;
    vt::Ref<vt::AlphaWidget> popUpAlpha;
    vt::Ref<vt::AlphaWidget> panneAlpha;
};

}  // namespace velotrax
