#pragma once
// The physics module: moves rigid bodies, finds contacts with Bullet's collision world, turns
// them into enter / leave events, and answers ray casts.
//
// Each physics step (frame stage 5), with dt the frame's scaled time:
//   1. every active and enabled rigid body moves by velocity x dt (frozen axes stay);
//   2. every collider's membership, owner and world pose are read from the scene;
//   3. contacts are found from scratch and compared with the last step's touching pairs;
//   4. the enter / leave events are collected first, then handed to behaviours, so handlers
//      may move, create or destroy anything.
// While dt is 0 (time scale 0) nothing moves and no contact is reported; poses are still synced
// so ray casts see the scene.
//
// Who hears what: events go to the behaviours (active and enabled at that moment) of the
// collider's own object and of the object of the rigid body it belongs to, once per behaviour.
// A pair reports only when at least one side has a rigid body, and never when both colliders
// belong to the same one. With a trigger on either side: onTriggerEntered / onTriggerLeft;
// otherwise onCollided when the contact starts. Touching means a contact at distance <= 0.
// Events of one step are all delivered even when an earlier handler switched off or destroyed one
// of the colliders; from the next step such a collider is out, with no leave event.
//
// Ray casts see the poses of the last step, plus any collider added, switched on or off, or
// reshaped since (those are synced on demand); syncTransforms() brings every pose up to date.
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/engine.h"
#include "platform/physics/collision.h"

namespace vt {

class Collider;
class CollisionScene;
class ContactTracker;
class RigidBody;
struct ContactEvent;
struct TouchingPair;

class PhysicsWorld final : public EngineModule {
public:
    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld() override;

    void physicsStep(Engine& engine) override;

    // The nearest hit along the ray within maxDistance. Triggers are hit unless told otherwise;
    // a collider the ray starts inside is not hit.
    // A direction that is not unit length is normalised; a zero or non-finite ray is refused with
    // a log line.
    std::optional<RayHit> raycast(const Ray& ray, float maxDistance = std::numeric_limits<float>::infinity(),
                                  TriggerHits triggers = TriggerHits::Include);
    // Every collider the ray passes within maxDistance, nearest first, one hit each.
    std::vector<RayHit> raycastAll(const Ray& ray, float maxDistance = std::numeric_limits<float>::infinity(),
                                   TriggerHits triggers = TriggerHits::Include);
    void syncTransforms();

    std::size_t colliderCount() const;
    std::size_t bodyCount() const { return bodies_.size(); }
    // Pairs touching as of the last step (those that may report).
    std::size_t touchingPairCount() const;

private:
    friend class RigidBody;
    friend class Collider;
    void addBody(RigidBody& b);
    void removeBody(RigidBody& b);
    void addCollider(Collider& c);
    void removeCollider(Collider& c);
    void colliderChanged() { dirty_ = true; }

    void sync();
    void integrate(float dt);
    void dispatch(const ContactEvent& e);
    void deliver(const ContactEvent& e, Collider& self, Collider& other, bool selfIsA);
    bool prepareRay(Ray& ray, float maxDistance) const;

    Engine& engine_;
    std::unique_ptr<CollisionScene> scene_;
    std::unique_ptr<ContactTracker> tracker_;
    std::vector<RigidBody*> bodies_;
    std::vector<TouchingPair> touching_;
    std::vector<ContactEvent> events_;
    std::vector<RayHit> hits_;
    std::uint32_t nextSerial_ = 1;
    bool dirty_ = true;
};

}  // namespace vt
