#pragma once
// The ride kit's end-of-run screen's buttons and advert. A press on a button clicks; a release on
// "PlayAgainButton" rides the same environment again, on "MainMenuButton" goes back to
// "MainMenu", on "FbButton" shares the run: the shell's share message for the device's language
// with the run's score, and a picture of the screen. While the screen is up it hides the ride's
// controls (they would sit over it and take its taps) and it asks for a full-screen advert each
// time the screen's buttons come in; the subscription ends when the screen or its scene goes.
#include <string_view>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/handle.h"
#include "platform/core/signal.h"
#include "platform/render/camera.h"

namespace velotrax::content {

class EndScreenButtons : public vt::Behaviour {
public:
    std::string_view typeName() const override { return "EndScreenButtons"; }

    vt::Ref<vt::Camera> uiCamera;
    std::vector<vt::Ref<vt::SceneObject>> hiddenWhileShown;
    std::string_view mainMenuScene = "MainMenu";

    void share();

    void onEnabled() override;
    void onDisabled() override;
    void onFrame() override;

private:
    vt::SubscriptionToken advertToken_ = 0;
};

}  // namespace velotrax::content
