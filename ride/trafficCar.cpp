#include "ride/trafficCar.h"

#include <string>

#include "platform/core/engine.h"
#include "platform/physics/collision.h"
#include "platform/physics/rigid_body.h"
#include "ride/playerBIKEControl.h"

namespace velotrax {

trafficCar::trafficCar() { expose("StopCar", &trafficCar::StopCar); }

void trafficCar::StopCar() {
    speed = 0;
    wheelTurnSpeed = 0;
}

void trafficCar::onStarted() {
    thisTrans = object();
    // A template that already carries a body keeps it: two bodies on one object would make no sense.
    vt::RigidBody* body = object().get<vt::RigidBody>();
    if (!body) body = &object().add<vt::RigidBody>();
    body->setFreeze(vt::Freeze::All);
}

void trafficCar::onFrame() {
    const float dt = engine().time().deltaTime;
    thisTrans->translate({0, 0, speed * dt}, vt::Space::Self);
    // Every wheel turns by the same angle, which the engine's turn keeps from the first wheel on.
    const vt::Vec3 turn{2 * wheelTurnSpeed * dt, 0, 0};
    for (const auto& wheel : wheelObjs) wheel->rotate(turn, vt::Space::Self);
}

void trafficCar::onCollided(const vt::Collision& collision) {
    if (collision.otherObject && collision.otherObject->tag().find("traffic") != std::string::npos)
        engine().destroy(object());
}

void trafficCar::onNoLongerVisible() {
    // Only once the bike has passed it: a vehicle ahead that a camera change hides must stay.
    if (playerBIKEControl::thisPosition.z > object().position().z) engine().destroy(object(), 1.0f);
}

}  // namespace velotrax
