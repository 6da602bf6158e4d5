/*
 * Runs each step as a pipeline over reused lists: bodies move, the scene reads poses, touching_
 * takes the detected pairs, the tracker turns them into events_, and dispatch hands each event to
 * both sides. The order matters, since each stage reads what the one before it left. Bodies are
 * held by plain pointer, so each must withdraw before it dies. dirty_ marks collider changes since
 * the last sync, and a ray cast syncs first only when it is set.
 */
#include "platform/physics/physics_world.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/physics/collider.h"
#include "platform/physics/collision_scene.h"
#include "platform/physics/contact_tracker.h"
#include "platform/physics/rigid_body.h"

namespace vt {
namespace {
bool finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
}  // namespace

PhysicsWorld::PhysicsWorld(Engine& engine)
    : engine_(engine), scene_(std::make_unique<CollisionScene>()), tracker_(std::make_unique<ContactTracker>()) {
    bodies_.reserve(256);
    touching_.reserve(256);
    events_.reserve(256);
    hits_.reserve(16);
}

// With world_ cleared, a later RigidBody::onDetached skips its call to removeBody.
PhysicsWorld::~PhysicsWorld() {
    // Normally every component is gone first; if not, they must not call back into a dead module.
    for (RigidBody* b : bodies_) b->world_ = nullptr;
    for (std::size_t i = 0; i < scene_->size(); ++i) scene_->at(i).world_ = nullptr;
}

std::size_t PhysicsWorld::colliderCount() const { return scene_->size(); }
std::size_t PhysicsWorld::touchingPairCount() const { return tracker_->pairCount(); }

// The scene is told because colliders on or below this object may now belong to this body instead
// of one higher up.
void PhysicsWorld::addBody(RigidBody& b) {
    b.world_ = this;
    b.index_ = bodies_.size();
    bodies_.push_back(&b);
    scene_->ownersChangedUnder(b.object());
}

// Constant time: the last body fills the gap, so body order is not kept. Removing index 1 of A, B,
// C, D leaves A, D, C with D's index_ now 1. When b is itself the last, it is written over itself
// and popped.
void PhysicsWorld::removeBody(RigidBody& b) {
    RigidBody* last = bodies_.back();
    bodies_[b.index_] = last;
    last->index_ = b.index_;
    bodies_.pop_back();
    b.world_ = nullptr;
    scene_->ownersChangedUnder(b.object());
}

void PhysicsWorld::addCollider(Collider& c) {
    c.world_ = this;
    // Contact pairs are keyed by serial, so a collider taken out and added again counts as a new
    // one and its old pairs do not carry over.
    c.serial_ = nextSerial_++;
    scene_->add(c);
    dirty_ = true;
}

void PhysicsWorld::removeCollider(Collider& c) {
    scene_->remove(c);
    c.world_ = nullptr;
}

void PhysicsWorld::sync() {
    scene_->sync();
    dirty_ = false;
}

// Syncs whatever dirty_ says, because moving an object does not set that flag.
void PhysicsWorld::syncTransforms() { sync(); }

void PhysicsWorld::integrate(float dt) {
    // Bodies and their objects are asked for a few places ahead: a big scene does not fit in
    // cache. Past a thousand bodies their data come from the shared cache or memory, so they are
    // asked for further ahead, and an object is looked up only once its body has arrived.
    const std::size_t count = bodies_.size();
    const bool far = count >= 1024;
    for (std::size_t i = 0; i < count; ++i) {
        if (far) {
            if (i + 16 < count) __builtin_prefetch(bodies_[i + 16], 0, 1);
            // Reads through the body pointer, so the body should be in cache by now: body 16 is
            // asked for at i = 0 and its object at i = 8.
            if (i + 8 < count) bodies_[i + 8]->object().prefetchFrameState();
        } else {
            if (i + 8 < count) __builtin_prefetch(bodies_[i + 8]);
            if (i + 4 < count) __builtin_prefetch(&bodies_[i + 4]->object());
        }
        RigidBody* b = bodies_[i];
        // A body that is switched off keeps its pending acceleration until it next advances.
        if (b->isActiveAndEnabled()) b->advance(dt);
    }
}

void PhysicsWorld::physicsStep(Engine& engine) {
    const float dt = engine.time().deltaTime;
    // Written as a negation so that a NaN dt also lands here. The tracker is not updated, so pairs
    // touching before a pause are still known after it and do not report a second start.
    if (!(dt > 0)) return sync();
    integrate(dt);
    sync();
    touching_.clear();
    scene_->detect(touching_);
    events_.clear();
    tracker_->update(touching_, *scene_, events_);
    for (ContactEvent& e : events_) {
        if (e.kind != ContactEvent::Kind::Collided) continue;
        const RigidBody* ra = scene_->owner(*e.a.get());
        const RigidBody* rb = scene_->owner(*e.b.get());
        // Worked out for every event before any handler runs, so a handler that changes a velocity
        // cannot alter what later events report. A collider without a body counts as still: 3
        // against 1 along x gives 2.
        e.relativeVelocity = (ra ? ra->motionVelocity() : Vec3(0)) - (rb ? rb->motionVelocity() : Vec3(0));
    }
    // Handlers only queue destroys, so every collider named in the list outlives the loop.
    for (const ContactEvent& e : events_) dispatch(e);
}

void PhysicsWorld::dispatch(const ContactEvent& e) {
    Collider* a = e.a.get();
    Collider* b = e.b.get();
    if (!a || !b) return;
    deliver(e, *a, *b, true);
    deliver(e, *b, *a, false);
}

void PhysicsWorld::deliver(const ContactEvent& e, Collider& self, Collider& other, bool selfIsA) {
    // The second slot stays null when the body sits on the collider's own object, so its
    // behaviours are not called twice.
    SceneObject* receivers[2] = {&self.object(), nullptr};
    if (RigidBody* body = scene_->owner(self); body && &body->object() != receivers[0]) receivers[1] = &body->object();

    Collision collision;
    if (e.kind == ContactEvent::Kind::Collided) {
        collision.other = &other;
        collision.otherObject = &other.object();
        collision.otherBody = scene_->owner(other);
        collision.ownCollider = &self;
        collision.points = e.points;
        collision.pointCount = e.pointCount;
        // Both sides read the event from their own view: where a gets 2 along x, b gets -2, and
        // the normals are turned to point toward self.
        collision.relativeVelocity = selfIsA ? e.relativeVelocity : -e.relativeVelocity;
        if (!selfIsA)
            for (auto& p : collision.points) p.normal = -p.normal;
    }

    for (SceneObject* o : receivers) {
        if (!o) continue;
        // A handler may add components; those join from the next event.
        const auto& components = o->components();
        const std::size_t count = components.size();
        for (std::size_t i = 0; i < count; ++i) {
            auto* b = detail::castComponent<Behaviour>(components[i].get());
            // Checked just before each call, so a behaviour switched off by an earlier handler is
            // passed over.
            if (!b || !b->isActiveAndEnabled()) continue;
            switch (e.kind) {
                case ContactEvent::Kind::TriggerEntered:
                    engine_.guarded(*b, "onTriggerEntered", [&] { b->onTriggerEntered(other); });
                    break;
                case ContactEvent::Kind::TriggerLeft:
                    engine_.guarded(*b, "onTriggerLeft", [&] { b->onTriggerLeft(other); });
                    break;
                case ContactEvent::Kind::Collided:
                    engine_.guarded(*b, "onCollided", [&] { b->onCollided(collision); });
                    break;
            }
        }
    }
}

bool PhysicsWorld::prepareRay(Ray& ray, float maxDistance) const {
    const float length = glm::length(ray.direction);
    // The negated length test also catches NaN. An infinite maxDistance is allowed, as it is the
    // default.
    if (!finite(ray.origin) || !finite(ray.direction) || !(length > 1e-12f) || std::isnan(maxDistance)) {
        logWarning("Ray cast refused: origin, direction or distance is not usable");
        return false;
    }
    // Unit length makes distances along the ray world distances: (0, 3, 4) has length 5 and
    // becomes (0, 0.6, 0.8).
    ray.direction /= length;
    // A zero or negative distance counts as a miss, without a log line.
    return maxDistance > 0;
}

std::optional<RayHit> PhysicsWorld::raycast(const Ray& ray, float maxDistance, TriggerHits triggers) {
    Ray r = ray;
    if (!prepareRay(r, maxDistance)) return std::nullopt;
    if (dirty_) sync();
    // A member list is reused here to keep its capacity between casts; raycastAll fills its own
    // because it gives the list away.
    hits_.clear();
    scene_->rayTest(r, maxDistance, triggers, false, hits_);
    if (hits_.empty()) return std::nullopt;
    return hits_.front();
}

std::vector<RayHit> PhysicsWorld::raycastAll(const Ray& ray, float maxDistance, TriggerHits triggers) {
    std::vector<RayHit> out;
    Ray r = ray;
    if (!prepareRay(r, maxDistance)) return out;
    if (dirty_) sync();
    scene_->rayTest(r, maxDistance, triggers, true, out);
    // The sort is not stable, so hits at equal distance may come in either order.
    std::sort(out.begin(), out.end(), [](const RayHit& x, const RayHit& y) { return x.distance < y.distance; });
    return out;
}

}  // namespace vt
