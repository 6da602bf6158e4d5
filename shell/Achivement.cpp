/*
 * Turns taps into popup state by polling: each frame re-reads the two fade widgets, passes a
 * tapped object's name to handleTap and then refreshes the badge. The tap comes before the badge,
 * so an item read in this frame already shows in this frame's badge. Opening and closing fade the
 * popup and the overlay in opposite directions.
 */
#include "shell/Achivement.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/tween/tween_system.h"
#include "platform/ui/alpha_widget.h"
#include "platform/ui/sprite.h"
#include "shell/PointerHit.h"

namespace velotrax {

// handleTap schedules the hide by the string "PopupClose", so the name exposed here must stay the
// same.
Achivement::Achivement() { expose("PopupClose", &Achivement::PopupClose); }

void Achivement::onFrame() {
    // Both widgets are fetched before the tap is handled, because handleTap dereferences them for
    // its fades.
    popUpAlpha = Popup->get<vt::AlphaWidget>();
    panneAlpha = onoffPaner->get<vt::AlphaWidget>();
    if (vt::SceneObject* hit = objectTappedThisFrame(engine())) handleTap(hit->name());
    updateBadge();
}

void Achivement::handleTap(const std::string& name) {
    vt::TweenSystem& tweens = vt::tweenSystem();
    // Names match by substring and the first matching branch wins, so an object called
    // "heart_btn_2" would count as the heart button.
    if (name.find("heart_btn") != std::string::npos) {
        heartNormal->setActive(false);
        progress_02->setActive(false);
        heartDim->setActive(true);
        progress_02_dim->setActive(true);
        --alramTime;
    } else if (name.find("coins_btn") != std::string::npos) {
        conisDim->setActive(true);
        progress_03_dim->setActive(true);
        coinsNormal->setActive(false);
        progress_03->setActive(false);
        --alramTime;
        vt::logInfo("coins");
    } else if (name.find("Btn_back") != std::string::npos) {
        scrollBox->setActive(false);
        tweens.tweenPropertyTo(*panneAlpha, "alpha", 1, 1.0f).easing(vt::Ease::InOutCubic);
        tweens.tweenPropertyTo(*popUpAlpha, "alpha", 0, 0.5f).easing(vt::Ease::InOutCubic);
        // The hide waits 1 s, as long as the overlay's fade and well past the popup's own 0.5 s,
        // so the popup is not cut off while still visible.
        schedule("PopupClose", 1.0f);
    } else if (name.find("menu04_achivement") != std::string::npos) {
        scrollBox->setActive(true);
        Popup->setActive(true);
        tweens.tweenPropertyTo(*popUpAlpha, "alpha", 1, 0.8f).easing(vt::Ease::InOutCubic);
        tweens.tweenPropertyTo(*panneAlpha, "alpha", 0, 0.6f).easing(vt::Ease::InOutCubic);
    }
}

// A badge already gone stays gone: the count sits at 0 for every later frame.
void Achivement::updateBadge() {
    if (alramTime == 0) {
        if (vt::SceneObject* o = alramImageOut.get(); o && !o->isBeingDestroyed()) engine().destroy(*o);
    } else if (alramTime == 1) {
        // The badge still exists at a count of 1: the count only goes down, and only the branch
        // for 0 destroys the picture.
        vt::Sprite* sprite = alramImageOut->get<vt::Sprite>();
        if (!sprite) throw vt::MissingReference("badge '" + alramImageOut->name() + "' has no sprite");
        sprite->spriteName = "achivement_alram_01@sprite";
    }
}

void Achivement::PopupClose() { Popup->setActive(false); }

}  // namespace velotrax
