/*
 * Runs a panel on which "BACK" is the one name that acts: a pointer release is picked and logged,
 * and a match returns to bike selection.
 */
#include "menus/freeCoinsADpromotion.h"

#include <string>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/input/input.h"

namespace velotrax {

void freeCoinsADpromotion::onEnabled() { opening_.mark(engine()); }

void freeCoinsADpromotion::onFrame() {
    if (opening_.isNow(engine())) return;
    const vt::Input& input = engine().module<vt::Input>();
    if (!input.pointerWentUp()) return;
    const std::optional<vt::RayHit> picked = pickButton(engine(), uiCamera.get(), input.pointerPosition());
    if (!picked) return;
    // Placed after the miss test, so a release over empty space asks for no click.
    playClickSound();
    const std::string name = pickedName(*picked);
    vt::logInfo(object().name(), "    ", name);
    // "Download" has no action.
    if (name == "BACK") {
        BIKESelectionMenu->setActive(true);
        object().setActive(false);
    }
}

}  // namespace velotrax
