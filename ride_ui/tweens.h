#pragma once
// Entrance animation for a menu or HUD object, replayed each time the object is activated: it is
// displaced (or not) and eases to its resting place (or its parent's origin) over 1 s with an
// in-out back curve. With canDisableOnComplete it deactivates itself 1.5 s after the entrance.
// Every deactivation puts it back where it rested, so the next activation starts from there.
#include <cstdint>
#include <string_view>

#include "platform/core/behaviour.h"
#include "platform/core/math.h"
#include "platform/tween/tween.h"

namespace velotrax {

enum class Tweenbuttons : std::int32_t {
    inGameEndScroller = 0,
    slideToLeftSide = 1,
    slideToRightSide = 2,
    bringToTop = 3,
    bringToDown = 4,
};

class tweens : public vt::Behaviour {
public:
    tweens();
    std::string_view typeName() const override { return "tweens"; }

    // Designer values.
    Tweenbuttons buttonTween = Tweenbuttons::inGameEndScroller;
    bool canDisableOnComplete = false;

    // Completion of the entrance tween (called by name).
    void tweenComplete();
    // Scheduled by name from tweenComplete.
    void lateDisable();

    void onEnabled() override;
    void onDisabled() override;

private:
    vt::Vec3 startPos{0};
    vt::Tween entrance_;
};

}  // namespace velotrax
