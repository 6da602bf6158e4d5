#pragma once
// Turns this frame's pointer events into button presses, clicks and holds (button.h has the
// rules). Hit tests are made at each event against the interface as it is at that moment, so a
// click that opens or closes a panel is seen by the next event.
#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/ui/button.h"

namespace vt {

class Input;
class UiRoot;

class PointerDispatch {
public:
    void run(UiRoot& ui, const Input& input);
    Button* pressedButton() const { return pressed_.get(); }

private:
    void setPressed(Button* b, bool on);
    Ref<Button> pressed_;  // the button the pointer went down on, until it comes up
};

}  // namespace vt
