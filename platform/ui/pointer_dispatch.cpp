/*
 * Walks the frame's pointer events in order, then settles the pressed look from the pointer's
 * present position. The button that took the press is remembered across frames until the release.
 */
#include "platform/ui/pointer_dispatch.h"

#include "platform/input/input.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_root.h"

namespace vt {

void PointerDispatch::setPressed(Button* b, bool on) {
    if (b) b->setPressed(on);
}

void PointerDispatch::run(UiRoot& ui, const Input& input) {
    for (const GuiEvent& e : input.unfilteredGuiEvents()) {
        if (e.kind == GuiEvent::Kind::PointerDown) {
            // A second press without a release first unlights the old button.
            setPressed(pressed_.get(), false);
            pressed_ = ui.buttonAt(e.position);
            setPressed(pressed_.get(), true);
        } else if (e.kind == GuiEvent::Kind::PointerUp) {
            Button* down = pressed_.get();
            // Forgotten before the click, so handlers find no pressed button.
            pressed_.reset();
            setPressed(down, false);
            if (down && ui.buttonAt(e.position) == down) down->click();
        }
    }
    // While held, the face stays lit only while the pointer stays on it.
    if (Button* down = pressed_.get()) {
        const bool on = input.unfilteredPointerHeld() && ui.buttonAt(input.pointerPosition()) == down;
        setPressed(down, on);
        // Also ends a press whose release event did not arrive.
        if (!input.unfilteredPointerHeld()) pressed_.reset();
    }
}

}  // namespace vt
