/*
 * Turns one tap per frame into popup and badge changes. onFrame refreshes the two alpha references
 * that handleTap animates, handles the tap, then updates the badge, so a count changed by a tap
 * shows in the same frame.
 */
#include "shell/Messages.h"

#include "platform/core/engine.h"
#include "platform/tween/tween_system.h"
#include "platform/ui/alpha_widget.h"
#include "platform/ui/sprite.h"
#include "shell/PointerHit.h"

namespace velotrax {
namespace {

void showSprite(vt::SceneObject& object, const char* name) {
    vt::Sprite* sprite = object.get<vt::Sprite>();
    // Names the badge object in the error instead of writing through a null sprite.
    if (!sprite) throw vt::MissingReference("badge '" + object.name() + "' has no sprite");
    sprite->spriteName = name;
}

// A badge already gone stays gone: the count sits at 0 for every later frame.
void destroyBadge(vt::Ref<vt::SceneObject>& badge) {
    // An object already marked for destruction is not destroyed a second time.
    if (vt::SceneObject* o = badge.get(); o && !o->isBeingDestroyed()) o->engine().destroy(*o);
}

}  // namespace

Messages::Messages() { expose("PopupClose", &Messages::PopupClose); }

void Messages::onFrame() {
    popUpAlpha = Popup->get<vt::AlphaWidget>();
    panneAlpha = onoffPaner->get<vt::AlphaWidget>();
    if (vt::SceneObject* hit = objectTappedThisFrame(engine())) handleTap(hit->name());
    updateBadge();
}

void Messages::handleTap(const std::string& name) {
    vt::TweenSystem& tweens = vt::tweenSystem();
    // These are substring matches tested in order, so a longer object name that contains one of
    // them also acts, and a name containing two takes the earlier branch.
    if (name.find("heart_normal") != std::string::npos) {
        heartNormal->setActive(false);
        list01Normal->setActive(false);
        heartDim->setActive(true);
        list01Dim->setActive(true);
        --alramTime;
    } else if (name.find("conis_normal") != std::string::npos) {
        conisDim->setActive(true);
        list02Dim->setActive(true);
        coinsNormal->setActive(false);
        list02Normal->setActive(false);
        --alramTime;
    } else if (name.find("button_back") != std::string::npos) {
        scrollBox->setActive(false);
        tweens.tweenPropertyTo(*panneAlpha, "alpha", 1, 1.0f).easing(vt::Ease::InOutCubic);
        tweens.tweenPropertyTo(*popUpAlpha, "alpha", 0, 0.5f).easing(vt::Ease::InOutCubic);
        // One second covers both fades, 1.0 s and 0.5 s, before the popup is switched off.
        schedule("PopupClose", 1.0f);
    } else if (name.find("menu03_message") != std::string::npos) {
        scrollBox->setActive(true);
        Popup->setActive(true);
        tweens.tweenPropertyTo(*popUpAlpha, "alpha", 1, 0.8f).easing(vt::Ease::InOutCubic);
        tweens.tweenPropertyTo(*panneAlpha, "alpha", 0, 0.6f).easing(vt::Ease::InOutCubic);
    }
}

void Messages::updateBadge() {
    // The count starts at 2 and falls by at most one per frame, so 1 and 0 are both seen here.
    // Below 0 nothing more happens.
    if (alramTime == 0) {
        destroyBadge(alramImageIn);
        destroyBadge(alramImageOut);
    } else if (alramTime == 1) {
        showSprite(*alramImageIn, "count_01@sprite");
        showSprite(*alramImageOut, "message_alram_01@sprite");
    }
}

void Messages::PopupClose() { Popup->setActive(false); }

}  // namespace velotrax
