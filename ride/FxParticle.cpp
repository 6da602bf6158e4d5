/*
 * Starts two independent scale tweens, then turns the glow each frame; a missing object is logged
 * at start and does not stop the other.
 */
#include "ride/FxParticle.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/tween/tween_system.h"

namespace velotrax {

void FxParticle::onStarted() {
    vt::TweenSystem& tweens = vt::tweenSystem();
    if (fxEffect) tweens.tweenScaleTo(*fxEffect, {1, 1, 1}, 3);
    else vt::logWarning("FxParticle: no fxEffect to grow");
    if (endPopup) tweens.tweenScaleTo(*endPopup, {1, 1, 1}, 0.4f).easing(vt::Ease::OutBack);
    else vt::logWarning("FxParticle: no endPopup to grow");
}

void FxParticle::onFrame() {
    // At speed 50, a 0.02 s frame turns it by -1 degree.
    if (fxEffect) fxEffect->rotate({0, 0, -fxSpeed * engine().time().deltaTime}, vt::Space::Self);
}

}  // namespace velotrax
