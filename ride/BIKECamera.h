#pragma once
// The chase camera. After every frame it places the camera for the current view: the view's
// offset gives x and height outright, and only the position along the road follows the bike.
// Once the run has ended (or whenever there is no bike to follow) it drifts forward for 0.4 s of
// game time, at a fixed step per frame, and then stands still; that drift happens once in its life.
// Punches and shakes on the camera object show on top of that placement, unless the player
// asked for reduced motion (vt::motionReduced).
#include <string_view>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"

namespace velotrax {

class BIKECamera : public vt::Behaviour {
public:
    BIKECamera();
    std::string_view typeName() const override { return "BIKECamera"; }

    // The camera behaviour that started last; others use it without a check.
    static inline vt::Ref<BIKECamera> Static;
    static void resetProcessState();

    vt::Ref<vt::SceneObject> targetTrans;     // the bike to follow
    vt::Ref<vt::SceneObject> thisTransform;   // what this behaviour moves: the camera's own object
    std::vector<vt::Vec3> OffectTypes;        // one position offset per view
    std::vector<vt::Vec3> camRotations;       // Euler degrees per view, as many as OffectTypes

    int camIndex = 0;
    vt::Vec3 offset{0};
    float speed = 0.2f;    // drift per frame after the run
    bool justOnce = false; // the end of the drift is scheduled

    // Steps to the next view, wrapping from the last back to the first.
    void ChangeCamera();
    // Ends the drift.
    void disableScript();

    void onStarted() override;
    void onAfterFrame() override;

private:
    // The placement written last frame, before any tween offset: what the tween stage's offset is
    // measured against.
    vt::Vec3 placedPosition_{0};
    vt::Quat placedRotation_{1, 0, 0, 0};
    bool placed_ = false;
};

}  // namespace velotrax
