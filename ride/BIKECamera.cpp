#include "ride/BIKECamera.h"

#include "platform/core/comfort.h"
#include "platform/tween/tween_system.h"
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
    vt::SceneObject& camera = *thisTransform;
    // This runs after the tween stage, so placing the camera outright would wipe out a punch or a
    // shake on it. While one runs, whatever the tween stage added to last frame's placement is
    // put back on top of this frame's; with none running the placement is absolute, so nothing
    // can creep in. With motion reduced the offset is never put back: the placement stays clean.
    const bool tweened = placed_ && vt::tweenSystem().isTweening(camera);
    const bool wobbling = tweened && !vt::motionReduced();
    const vt::Vec3 shift = wobbling ? camera.position() - placedPosition_ : vt::Vec3(0);
    const vt::Quat turn = wobbling ? glm::inverse(placedRotation_) * camera.rotation() : vt::Quat(1, 0, 0, 0);

    // at() turns a view list shorter than camIndex into a logged hook failure, not a bad read.
    offset = OffectTypes.at(camIndex);
    camera.setRotation(vt::eulerDegrees(camRotations.at(camIndex)));
    if (!GamePlayController::isGameEnded && targetTrans) {
        // Sideways and height stay the view's own: the camera never swings with the bike's steering.
        camera.setPosition({offset.x, offset.y, targetTrans->position().z + offset.z});
    } else {
        // With motion reduced the tween's last step (in the frame it ends, when it no longer
        // counts as running) is undone too.
        if (tweened || (placed_ && vt::motionReduced())) camera.setPosition(placedPosition_);
        // A fixed step per frame, not scaled by frame time, spent for 0.4 s of game time.
        camera.translate({0, 0, speed}, vt::Space::Self);
        if (!justOnce) {
            justOnce = true;
            schedule("disableScript", 0.4f);
        }
    }
    placedPosition_ = camera.position();
    placedRotation_ = camera.rotation();
    placed_ = true;
    if (wobbling) {
        camera.setPosition(placedPosition_ + shift);
        camera.setRotation(placedRotation_ * turn);
    }
}

}  // namespace velotrax
