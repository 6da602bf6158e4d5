#include "ride/BIKECamera.h"

#include "ride/GamePlayController.h"

namespace velotrax {

BIKECamera::BIKECamera() {
    expose("ChangeCamera", &BIKECamera::ChangeCamera);
    expose("disableScript", &BIKECamera::disableScript);
}

void BIKECamera::resetProcessState() { Static.reset(); }

void BIKECamera::ChangeCamera() {
    camIndex += 1;
    if (camIndex > int(OffectTypes.size()) - 1) camIndex = 0;
}

void BIKECamera::disableScript() { speed = 0; }

void BIKECamera::onStarted() {
    speed = 0.2f;
    Static = this;
}

void BIKECamera::onAfterFrame() {
    // at() turns a view list shorter than camIndex into a logged hook failure, not a bad read.
    offset = OffectTypes.at(camIndex);
    thisTransform->setRotation(vt::eulerDegrees(camRotations.at(camIndex)));
    if (!GamePlayController::isGameEnded && targetTrans) {
        // Sideways and height stay the view's own: the camera never swings with the bike's steering.
        thisTransform->setPosition({offset.x, offset.y, targetTrans->position().z + offset.z});
        return;
    }
    // A fixed step per frame, not scaled by frame time, spent for 0.4 s of game time.
    thisTransform->translate({0, 0, speed}, vt::Space::Self);
    if (!justOnce) {
        justOnce = true;
        schedule("disableScript", 0.4f);
    }
}

}  // namespace velotrax
