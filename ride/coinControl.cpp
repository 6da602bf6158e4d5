#include "ride/coinControl.h"

#include "platform/core/engine.h"
#include "platform/physics/box_collider.h"
#include "ride/playerBIKEControl.h"
#include "ride_ui/SoundController.h"

namespace velotrax {

namespace {
// One step of at most maxStep toward target, landing on it when it is nearer.
vt::Vec3 stepToward(vt::Vec3 from, vt::Vec3 target, float maxStep) {
    const vt::Vec3 d = target - from;
    const float length = glm::length(d);
    if (length <= maxStep || length == 0) return target;
    return from + d / length * maxStep;
}
}  // namespace

coinControl::coinControl() {
    expose("onMagenetPower", &coinControl::onMagenetPower);
    expose("offMagenetPower", &coinControl::offMagenetPower);
    expose("onGameEnd", &coinControl::onGameEnd);
    expose("resetSize", &coinControl::resetSize);
}

void coinControl::resetProcessState() { isONMagetPower = false; }

void coinControl::onEnabled() {
    thisTrans = object();
    box = object().get<vt::BoxCollider>();
    if (box) originalScale = box->size();
    onToken_ = playerBIKEControl::switchOnMagnetPower.subscribe(this, &coinControl::onMagenetPower);
    offToken_ = playerBIKEControl::switchOFFMagnetPower.subscribe(this, &coinControl::offMagenetPower);
    endToken_ = playerBIKEControl::gameEnded.subscribe(this, &coinControl::onGameEnd);
    if (isONMagetPower) onMagenetPower();
}

void coinControl::onDisabled() {
    playerBIKEControl::switchOnMagnetPower.unsubscribe(onToken_);
    playerBIKEControl::switchOFFMagnetPower.unsubscribe(offToken_);
    playerBIKEControl::gameEnded.unsubscribe(endToken_);
    onToken_ = offToken_ = endToken_ = 0;
}

void coinControl::onMagenetPower() {
    isONMagetPower = true;
    if (box) box->setSize({9, 9, 9});
}

void coinControl::offMagenetPower() {
    isONMagetPower = false;
    resetSize();
}

void coinControl::resetSize() {
    if (box) box->setSize(originalScale);
}

void coinControl::onGameEnd() { engine().destroy(object()); }

void coinControl::onFrame() {
    if (!moveToPlayer) return;
    const vt::Vec3 target = playerBIKEControl::thisPosition;
    const vt::Vec3 from = thisTrans->position();
    // A fixed step per frame, not scaled by the frame time.
    const vt::Vec3 next = stepToward(from, target, 2 * playerBIKEControl::isDoubleSpeed);
    thisTrans->setPosition(next);
    // A coin that came from ahead stops exactly on the bike's position, level with it, and would
    // ride along unheard for ever; it counts as behind once the bike has moved on from it, that
    // is when it starts a frame behind the bike.
    if (from.z < target.z || next.z < target.z) {
        moveToPlayer = false;
        SoundController::Static->playCoinHit();
        engine().destroy(object());
    }
}

}  // namespace velotrax
