/*
 * Polls button and keys once a frame and turns the result into change and state callbacks for
 * subclasses.
 */
#include "ride_ui/HoldControl.h"

#include "platform/core/engine.h"

namespace velotrax {

void HoldControl::onStarted() {
    if (!holdButton) holdButton = object().get<vt::HoldButton>();
}

bool HoldControl::readHeld() const {
    if (vt::HoldButton* button = holdButton.get(); button && button->isActiveAndEnabled() && button->held())
        return true;
    const vt::Input& input = engine().module<vt::Input>();
    for (vt::Key key : keys)
        if (input.keyHeld(key)) return true;
    return false;
}

void HoldControl::onFrame() {
    const bool now = readHeld();
    if (now != held_) {
        // Stored before the callback, so isHeld() already gives the new state inside it.
        held_ = now;
        heldChanged(now);
    }
    whileHeldState(now);
}

void HoldControl::onDisabled() {
    // A control that goes away mid-press must not leave its flag stuck on.
    if (held_) {
        held_ = false;
        heldChanged(false);
    }
    // Sent even if nothing was held, so state-driven flags end up false.
    whileHeldState(false);
}

}  // namespace velotrax
