/*
 * Shows and hides a pause popup while a tween recolours its backdrop and a scheduled call stops
 * the game clock. The delay of 0.2 s equals the fade's length, so opening does not stop time at
 * once.
 */
#include "shell/ButtonPause.h"

#include "platform/core/engine.h"
#include "platform/tween/tween_system.h"
#include "platform/ui/sprite.h"

namespace velotrax {
namespace {

void fadeSprite(vt::Sprite& sprite, vt::Color to) {
    vt::Sprite* s = &sprite;
    vt::tweenSystem()
        .tweenColorTo({sprite, [s] { return s->colour; }, [s](vt::Color c) { s->colour = c; }}, to, 0.2f)
        .easing(vt::Ease::OutQuad);
}

}  // namespace

ButtonPause::ButtonPause() {
    expose("PopupOpen", &ButtonPause::PopupOpen);
    expose("PopupClose", &ButtonPause::PopupClose);
    // PopupOpen schedules this and PopupClose cancels it by the same string, so the three names
    // must agree.
    expose("TimeStop", &ButtonPause::TimeStop);
}

// Looked up once, so fadeImage has to be assigned before creation.
void ButtonPause::onCreated() { _sprite = fadeImage->get<vt::Sprite>(); }

void ButtonPause::PopupOpen() {
    popUp->setActive(true);
    fadeSprite(*_sprite, {1, 1, 1, 1});
    schedule("TimeStop", 0.2f);
}

void ButtonPause::TimeStop() { engine().time().timeScale = 0; }

void ButtonPause::PopupClose() {
    engine().time().timeScale = 1;
    // A close inside the 0.2 s would otherwise freeze the game with no popup to resume it.
    cancelScheduled("TimeStop");
    popUp->setActive(false);
    fadeSprite(*_sprite, {0, 0, 0, 0});
}

}  // namespace velotrax
