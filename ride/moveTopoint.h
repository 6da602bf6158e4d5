#pragma once
// A ball thrown at the point the player taps. A pointer release casts a ray from the main camera;
// a hit within 100 units becomes the throw's target, and the ball moves from the start marker
// towards it at a pace counted from this behaviour's start (so a late tap lands at once). Its
// first hit pushes the body it meets and leaves an impact effect; any hit ends the throw until the
// next tap. When no camera sees it any more it is replaced by a fresh copy at its first position.
#include <string_view>

#include "platform/core/behaviour.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/core/template.h"

namespace velotrax {

class moveTopoint : public vt::Behaviour {
public:
    std::string_view typeName() const override { return "moveTopoint"; }

    // Designer values.
    vt::Ref<vt::SceneObject> startMarker;      // where every throw starts
    vt::Ref<vt::SceneObject> endMarker;        // with startMarker, sets the throw's pace
    float speed = 1;                           // pace factor
    const vt::Template* effect = nullptr;      // spawned at the point of impact

    // Kept for itself.
    float startTime = 0;       // game time when started
    float journeyLength = 0;   // distance between the markers, taken when started
    bool canUpdate = false;    // a throw is under way
    vt::Vec3 hitPos{0};        // where the ball is thrown to
    vt::Vec3 startPosition{0}; // the ball's position when started; its replacement goes there
    int i = 0;                 // replacements made by this ball

    void onStarted() override;
    void onFrame() override;
    void onCollided(const vt::Collision& collision) override;
    void onNoLongerVisible() override;
};

}  // namespace velotrax
