/*
 * Settles one bike purchase on a pointer release. The price arrives in the static BIKECost, which
 * must be set before the panel is enabled, because onEnabled copies it into the text. "YES" takes
 * the bike from BIKESelection::BIKEIndex, stores its ownership and deducts that same price; then
 * either answer hands over to the selection panel.
 */
#include "menus/buyPopUP.h"

#include <string>

#include "menus/BIKESelection.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/prefs/preferences.h"
#include "ride_ui/TotalCoins.h"
#include "shell/PrefsKeys.h"

namespace velotrax {

void buyPopUP::resetProcessState() { BIKECost = 0; }

void buyPopUP::onEnabled() {
    opening_.mark(engine());
    costText->text = " " + std::to_string(BIKECost);
}

void buyPopUP::onFrame() {
    if (opening_.isNow(engine())) return;
    const vt::Input& input = engine().module<vt::Input>();
    if (input.pointerWentUp()) MouseUp(vt::Vec3(input.pointerPosition(), 0));
}

void buyPopUP::MouseUp(vt::Vec3 position) {
    const std::optional<vt::RayHit> picked = pickButton(engine(), uiCamera.get(), vt::Vec2(position));
    // A release beside the colliders leaves the popup open, still waiting for an answer.
    if (!picked) return;
    const std::string name = pickedName(*picked);
    vt::logInfo(object().name(), "    ", name);
    if (name == "YES") {
        // With kBikeCount at 6, the range test below lets 1 to 5 through and refuses 0 and 6.
        const int32_t bike = BIKESelection::BIKEIndex;
        TotalCoins* wallet = TotalCoins::staticInstance.get();
        // Nothing is owned without being paid for: a bike outside the shop or a scene without a
        // wallet gets no key and costs nothing.
        if (bike < 1 || bike >= BIKESelection::kBikeCount) {
            vt::logWarning("buyPopUP: bike ", bike, " cannot be bought; nothing is stored or paid");
        } else if (!wallet) {
            vt::logWarning("buyPopUP: no wallet in this scene; bike ", bike, " is not bought");
        } else {
            engine().module<vt::Preferences>().store().setInt(PrefsKeys::isBIKEPurchased(bike), 1);
            vt::logInfo(bike);
            wallet->deductCoins(BIKECost);
        }
        // Shared by the three branches above, so a refused purchase closes the popup too.
        BIKESelectionMenu->setActive(true);
        object().setActive(false);
    } else if (name == "NO") {
        BIKESelectionMenu->setActive(true);
        object().setActive(false);
    }
}

}  // namespace velotrax
