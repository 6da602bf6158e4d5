/*
 * Holds a body's velocities and integrates them into its object's transform when PhysicsWorld
 * calls advance. Pushes that need the step time gather in pendingAcceleration_ until then, while
 * the others change velocity_ at once. Setters that refuse a value keep the old one.
 */
#include "platform/physics/rigid_body.h"

#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/physics/physics_world.h"

namespace vt {
namespace {
bool finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// The caller names the three axis bits, so one function serves both position and rotation. With
// PositionY frozen, (1, 2, 3) becomes (1, 0, 3).
Vec3 keepFree(Vec3 v, Freeze f, Freeze x, Freeze y, Freeze z) {
    return {any(f & x) ? 0.0f : v.x, any(f & y) ? 0.0f : v.y, any(f & z) ? 0.0f : v.z};
}
}  // namespace

void RigidBody::onAttached() { engine().module<PhysicsWorld>().addBody(*this); }

void RigidBody::onDetached() {
    // world_ is null when the physics world was destroyed first.
    if (world_) world_->removeBody(*this);
}

void RigidBody::setVelocity(Vec3 v) {
    // A NaN here would spread into the transform and then into the collision world.
    if (!finite(v)) return logWarning("Rigid body on '", object().name(), "': ignored a velocity that is not finite");
    velocity_ = v;
}

void RigidBody::setAngularVelocity(Vec3 w) {
    if (!finite(w))
        return logWarning("Rigid body on '", object().name(), "': ignored an angular velocity that is not finite");
    angularVelocity_ = w;
}

void RigidBody::setMass(float mass) {
    // The negated test also refuses NaN. Mass must stay above zero because addForce divides by it.
    if (!(mass > 0) || !std::isfinite(mass))
        return logWarning("Rigid body on '", object().name(), "': ignored mass ", mass, " (must be positive)");
    mass_ = mass;
}

void RigidBody::addForce(Vec3 force, ForceMode mode) {
    if (!finite(force)) return logWarning("Rigid body on '", object().name(), "': ignored a force that is not finite");
    switch (mode) {
        // Pushes add up until the step. With mass 2, a force of 10 stores 5, which a step of 0.02
        // turns into 0.1 of velocity; as an impulse it would add 5 now.
        case ForceMode::Force: pendingAcceleration_ += force / mass_; break;
        case ForceMode::Acceleration: pendingAcceleration_ += force; break;
        case ForceMode::Impulse: velocity_ += force / mass_; break;
        case ForceMode::VelocityChange: velocity_ += force; break;
    }
}

Vec3 RigidBody::motionVelocity() const {
    return keepFree(velocity_, freeze_, Freeze::PositionX, Freeze::PositionY, Freeze::PositionZ);
}

void RigidBody::advance(float dt) {
    // Velocity is updated before the move, so a push already counts in this step. Clearing the sum
    // afterwards keeps it from acting twice.
    velocity_ += pendingAcceleration_ * dt;
    pendingAcceleration_ = Vec3(0);
    const Vec3 v = motionVelocity();
    if (v != Vec3(0)) object().setPosition(object().position() + v * dt);
    const Vec3 w = keepFree(angularVelocity_, freeze_, Freeze::RotationX, Freeze::RotationY, Freeze::RotationZ);
    const float speed = glm::length(w);
    // Multiplying on the left turns about world axes. The speed test guards the division that
    // makes the axis unit length; 2 radians per second over 0.02 s turns 0.04 radians.
    if (speed > 0) object().setRotation(glm::angleAxis(speed * dt, w / speed) * object().rotation());
}

}  // namespace vt
