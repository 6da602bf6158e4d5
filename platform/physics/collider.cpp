/*
 * Ties a collider to the physics world: attaching registers it there, while shape changes,
 * activity changes and detaching are passed on only when world_ is set.
 */
#include "platform/physics/collider.h"

#include "platform/core/engine.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"

namespace vt {

RigidBody* Collider::attachedBody() const { return object().getInParents<RigidBody>(); }

void Collider::shapeChanged() {
    if (world_) world_->colliderChanged();
}

void Collider::onAttached() { engine().module<PhysicsWorld>().addCollider(*this); }

void Collider::onDetached() {
    if (world_) world_->removeCollider(*this);
}

void Collider::onActivityChanged() {
    if (world_) world_->colliderChanged();
}

}  // namespace vt
