/*
 * Handles the end screen's buttons by polling the pointer each frame: a press only plays the click
 * sound, and the release does the action. The advert subscription lives between onEnabled and
 * onDisabled, which share its token.
 */
#include "content/EndScreenButtons.h"

#include <string>

#include "menus/ButtonPick.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/render/render_world.h"
#include "platform/services/platform_services.h"
#include "ride_ui/EndScoreDisplayer.h"
#include "ride_ui/SoundController.h"
#include "services/MCAdNetworkManager.h"
#include "shell/MainManager.h"
#include "shell/ShareClick.h"

namespace velotrax::content {

void EndScreenButtons::onEnabled() {
    for (const auto& c : hiddenWhileShown)
        if (vt::SceneObject* o = c.get()) o->setActive(false);
    // The token is kept because onDisabled needs it to end this subscription.
    advertToken_ = EndScoreDisplayer::showFullScreenAd.subscribe(
        *this, [] { MCAdNetworkManager::Instance().ShowInterstitialAd(); });
}

void EndScreenButtons::onDisabled() { EndScoreDisplayer::showFullScreenAd.unsubscribe(advertToken_); }

void EndScreenButtons::onFrame() {
    const vt::Input& input = engine().module<vt::Input>();
    // Press and release are tested separately, so a tap that starts and ends within one frame
    // still gets both the sound and the action.
    if (input.pointerWentDown()) {
        if (const auto hit = pickButton(engine(), uiCamera.get(), input.pointerPosition())) {
            const std::string name = pickedName(*hit);
            if (name == "PlayAgainButton" || name == "MainMenuButton" || name == "FbButton")
                if (SoundController* sounds = SoundController::Static.get()) sounds->PlayClickSound();
        }
    }
    if (!input.pointerWentUp()) return;
    // The button is picked again here, so the one under the pointer at release decides: pressing
    // "FbButton" and sliding to "MainMenuButton" loads the menu.
    const auto hit = pickButton(engine(), uiCamera.get(), input.pointerPosition());
    if (!hit) return;
    const std::string name = pickedName(*hit);
    if (name == "PlayAgainButton") {
        // The scene's own name, so each environment rides itself again.
        engine().loadScene(engine().sceneName());
    } else if (name == "MainMenuButton") {
        engine().loadScene(mainMenuScene);
    } else if (name == "FbButton") {
        share();
    }
}

void EndScreenButtons::share() {
    vt::logInfo("Share Click");
    MainManager& manager = MainManager::Instance();
    vt::PlatformServices& services = engine().module<vt::PlatformServices>();
    vt::ShareRequest request;
    request.text = ShareClick::shareText(manager.strShare, manager.iScore, services.settings().storePageAddress);
    // The screen as it is now; headless there is no picture and only the text goes.
    vt::Image screen = engine().module<vt::RenderWorld>().captureScreen();
    // The pixels are moved into the request, so screen must not be read after this.
    if (!screen.empty()) request.image = {screen.width, screen.height, std::move(screen.rgba)};
    request.popoverPoint = engine().module<vt::Input>().pointerPosition();
    // The callback captures nothing, so it does not depend on this object still existing when the
    // result arrives.
    services.shareSheet().show(request, [](vt::ShareResult result) {
        vt::logInfo("Finished sharing");
        vt::logInfo("Share Result = ", vt::shareResultName(result));
    });
}

}  // namespace velotrax::content
