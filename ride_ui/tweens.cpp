/*
 * Plays an entrance on activation and undoes it on deactivation. onEnabled records the resting
 * place, shifts the object and starts a tween whose end calls tweenComplete by name; that may
 * schedule lateDisable, which switches the object off. startPos links these steps: it is saved
 * before anything moves and written back at the end.
 */
#include "ride_ui/tweens.h"

#include "platform/core/engine.h"
#include "platform/tween/tween_system.h"
#include "ride_ui/SoundController.h"

namespace velotrax {

namespace {
constexpr float kEntranceSeconds = 1.0f;
constexpr float kShownSeconds = 1.5f;
}  // namespace

tweens::tweens() {
    expose("tweenComplete", &tweens::tweenComplete);
    expose("lateDisable", &tweens::lateDisable);
}

void tweens::onEnabled() {
    startPos = object().localPosition();
    vt::Vec3 offset{0};
    vt::Vec3 target = startPos;
    bool plays = true;
    switch (buttonTween) {
        case Tweenbuttons::inGameEndScroller: target = vt::Vec3{0}; break;
        case Tweenbuttons::slideToLeftSide: offset = {-20, 0, 0}; break;
        case Tweenbuttons::slideToRightSide: offset = {20, 0, 0}; break;
        case Tweenbuttons::bringToTop: offset = {0, 40, 0}; break;
        case Tweenbuttons::bringToDown: offset = {0, -40, 0}; break;
        default: plays = false; break;
    }
    if (plays) {
        // The shift follows the object's own axes, while the tween runs in its parent's space.
        // Unrotated and resting at x = 5, slideToLeftSide jumps to x = -15 and eases back to 5.
        if (offset != vt::Vec3{0}) object().translate(offset, vt::Space::Self);
        entrance_ = engine().module<vt::TweenSystem>().tweenPositionTo(object(), target, kEntranceSeconds)
            .inLocalSpace()
            .easing(vt::Ease::InOutBack)
            .callWhenDone(*this, "tweenComplete");
    }
    if (SoundController::Static) SoundController::Static->PlaySlider();
}

void tweens::tweenComplete() {
    // Counted from activation, the object disappears after about 2.5 s: 1 s of entrance plus 1.5 s
    // shown.
    if (canDisableOnComplete) schedule("lateDisable", kShownSeconds);
}

void tweens::lateDisable() {
    object().setLocalPosition(startPos);
    object().setActive(false);
}

void tweens::onDisabled() {
    // Tweens and scheduled calls outlive deactivation; stop this entrance so the object rests at
    // startPos and a later activation is not cut short by this one's timer.
    entrance_.cancel();
    cancelScheduled("lateDisable");
    object().setLocalPosition(startPos);
}

}  // namespace velotrax
