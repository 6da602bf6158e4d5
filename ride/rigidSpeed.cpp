#include "ride/rigidSpeed.h"

#include "platform/physics/rigid_body.h"

namespace velotrax {

void rigidSpeed::onFrame() {
    const vt::RigidBody* body = object().get<vt::RigidBody>();
    if (!body) throw vt::MissingReference("rigidSpeed has no rigid body on its object");
    // The vertical component, not the forward one: that is what the needle was made to show.
    needle->setEulerAngles({0, 0, body->velocity().y});
}

}  // namespace velotrax
