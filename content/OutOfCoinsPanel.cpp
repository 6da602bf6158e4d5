/*
 * On each pointer release, picks the button under it and swaps this panel for the one that button
 * names.
 */
#include "content/OutOfCoinsPanel.h"

#include "menus/ButtonPick.h"
#include "platform/input/input.h"
#include "ride_ui/SoundController.h"

namespace velotrax::content {

void OutOfCoinsPanel::onFrame() {
    const vt::Input& input = engine().module<vt::Input>();
    if (!input.pointerWentUp()) return;
    const auto hit = pickButton(engine(), uiCamera.get(), input.pointerPosition());
    if (!hit) return;
    const std::string name = pickedName(*hit);
    // A different button or an unset panel gives null, so this panel stays open and no click is
    // played.
    vt::SceneObject* next = name == "FreeCoins" ? freeCoinsMenu.get()
                            : name == "BACK"    ? BIKESelectionMenu.get()
                                                : nullptr;
    if (!next) return;
    if (SoundController* sounds = SoundController::Static.get()) sounds->PlayClickSound();
    next->setActive(true);
    object().setActive(false);
}

}  // namespace velotrax::content
