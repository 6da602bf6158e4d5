/*
 * Works after the frame's updates; offset.y is the sky's height itself, so the target's height has
 * no effect.
 */
#include "ride/skyFollow.h"

#include "ride/GamePlayController.h"

namespace velotrax {

void skyFollow::onStarted() { thisTransform = object(); }

void skyFollow::onAfterFrame() {
    if (GamePlayController::isGameEnded || !targetTrans) return;
    const vt::Vec3 target = targetTrans->position();
    thisTransform->setPosition({target.x + offset.x, offset.y, target.z + offset.z});
}

}  // namespace velotrax
