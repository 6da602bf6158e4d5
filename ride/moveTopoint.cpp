/*
 * A pointer release stores a target in hitPos and sets canUpdate; while that holds, every frame
 * places the ball between the start marker and the target. A collision clears canUpdate, which
 * leaves the ball alone until the next hit by a tap ray. Losing sight of the ball replaces the
 * whole object.
 */
#include "ride/moveTopoint.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/physics/collision.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/camera.h"

namespace velotrax {

namespace {
constexpr float kTapReach = 100;
constexpr float kPush = 900;
constexpr float kEffectLife = 0.3f;
}  // namespace

void moveTopoint::onStarted() {
    canUpdate = false;
    startTime = float(engine().time().gameTime);
    // Without both markers journeyLength keeps its 0, which onFrame treats as a finished journey.
    if (startMarker && endMarker) journeyLength = glm::distance(startMarker->position(), endMarker->position());
    else vt::logWarning("moveTopoint: start and end markers are not both set");
    startPosition = object().position();
}

void moveTopoint::onFrame() {
    vt::Input& input = engine().module<vt::Input>();
    if (input.pointerWentUp()) {
        if (vt::Camera* camera = vt::Camera::main(engine())) {
            const vt::Ray ray = camera->screenPointToRay(input.pointerPosition());
            // A ray that hits nothing leaves the current throw and its target as they were.
            if (auto hit = engine().module<vt::PhysicsWorld>().raycast(ray, kTapReach)) {
                hitPos = hit->point;
                canUpdate = true;
            }
        }
    }
    if (!canUpdate || !startMarker) return;
    // The pace counts from this behaviour's start, not from the tap; markers on one spot land at once.
    const float elapsed = float(engine().time().gameTime) - startTime;
    // With markers 20 apart and speed 10, t is 0.5 after 1 s and stays 1 from 2 s on.
    const float t = journeyLength > 0 ? std::clamp(elapsed * speed / journeyLength, 0.0f, 1.0f) : 1.0f;
    object().setPosition(glm::mix(startMarker->position(), hitPos, t));
}

void moveTopoint::onCollided(const vt::Collision& collision) {
    if (canUpdate && i == 0) {
        vt::logInfo("Collision name ", collision.otherObject ? collision.otherObject->name() : std::string());
        if (collision.otherBody) collision.otherBody->addForce(kPush * object().forward());
        if (effect && collision.pointCount > 0) {
            vt::SceneObject& spark = engine().instantiate(*effect, collision.points[0].point, vt::Quat{1, 0, 0, 0});
            engine().destroy(spark, kEffectLife);
        }
    }
    canUpdate = false;
}

void moveTopoint::onNoLongerVisible() {
    vt::logInfo(" destroyed BALLLLLLL  ");
    // The copy is made first because its template and position are read from this object; without
    // a template the ball still goes.
    if (const vt::Template* self = object().sourceTemplate()) {
        engine().instantiate(*self, startPosition, vt::Quat{1, 0, 0, 0});
    } else {
        vt::logError("moveTopoint: '", object().name(), "' came from no template, so no fresh ball replaces it");
    }
    vt::logInfo("Created for time ", i);
    i += 1;
    engine().destroy(object());
}

}  // namespace velotrax
