/*
 * Drives a popup with tweens on two objects: the container's sprite colour and the inner popup's
 * scale. onCreated must have run before opening or closing for the sprite to fade.
 */
#include "shell/PopupManager.h"

#include "platform/core/engine.h"
#include "platform/tween/tween_system.h"
#include "platform/ui/sprite.h"

namespace velotrax {
namespace {

// A null sprite is accepted and skipped. The target covers all four channels, so opening ends at
// opaque white and closing at transparent black.
void fadeSprite(vt::Sprite* sprite, vt::Color to) {
    if (!sprite) return;
    vt::tweenSystem()
        .tweenColorTo({*sprite, [sprite] { return sprite->colour; }, [sprite](vt::Color c) { sprite->colour = c; }},
                      to, 0.2f)
        .easing(vt::Ease::OutQuad);
}

}  // namespace

PopupManager::PopupManager() {
    expose("PopupOpen", &PopupManager::PopupOpen);
    expose("PopupClose", &PopupManager::PopupClose);
}

// The container's own backdrop is what a player sees fade; a container without one fades nothing.
void PopupManager::onCreated() {
    if (vt::SceneObject* box = containBox.get()) _sprite = box->get<vt::Sprite>();
}

void PopupManager::PopupOpen() {
    containBox->setActive(true);
    fadeSprite(_sprite.get(), {1, 1, 1, 1});
    vt::tweenSystem().tweenScaleTo(*popUp, {1, 1, 1}, 0.2f).easing(vt::Ease::InElastic);
}

void PopupManager::PopupClose() {
    fadeSprite(_sprite.get(), {0, 0, 0, 0});
    vt::tweenSystem().tweenScaleTo(*popUp, {0, 0, 0}, 0.01f).easing(vt::Ease::Linear);
    // Runs in the same call that starts the two tweens, without waiting for either.
    containBox->setActive(false);
}

}  // namespace velotrax
