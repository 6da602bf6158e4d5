#pragma once
// A button: its object's first widget is its face and hit area (an object without a widget is
// never hit). The interface module drives it in the input stage of each frame:
//  - a click is a pointer press and release both on this button, where "on" means it is the
//    topmost pointer target under the point (so a button under another target, or a disabled
//    one, gets nothing); the release may come in the same frame as the press;
//  - a click calls "OnClick" by name on every behaviour of the object (no receiver required; each
//    call guarded, so one failing handler does not stop the others), then every bound call;
//  - pressed() is true while the pointer that pressed it is held and still on it (the drawer
//    lights the face).
#include <string>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/handle.h"
#include "platform/core/object.h"

namespace vt {

class Widget;

class Button : public Component {
public:
    static inline constexpr const char* kClickMethod = "OnClick";

    bool pressed() const { return pressed_; }
    // Also calls method by name on target at each click (a panel wiring a switch to its action).
    void bindClick(Behaviour& target, std::string method);
    std::size_t clickCount() const { return clicks_; }

    // The widget that is the face, or null.
    Widget* face() const;

protected:
    virtual void pressChanged(bool) {}

private:
    friend class PointerDispatch;
    void setPressed(bool on);
    void click();

    struct BoundCall {
        Ref<Behaviour> target;
        std::string method;
    };
    std::vector<BoundCall> bound_;
    bool pressed_ = false;
    std::size_t clicks_ = 0;
};

// A button read as a control held down (brake, nitrous): held() is pressed(), and its object's
// behaviours hear "OnHoldStart" when it becomes held and "OnHoldEnd" when it stops. It also
// clicks like any button.
class HoldButton : public Button {
public:
    static inline constexpr const char* kHoldStartMethod = "OnHoldStart";
    static inline constexpr const char* kHoldEndMethod = "OnHoldEnd";
    bool held() const { return pressed(); }

protected:
    void pressChanged(bool on) override;
};

}  // namespace vt
