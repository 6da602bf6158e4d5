#pragma once
// The Bullet collision world behind PhysicsWorld (internal): one collision object per collider,
// kept in step with the colliders' transforms, the owner (rigid body) each collider belongs to,
// the touching pairs of a detection pass, and ray tests.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/physics/collision.h"

class btBoxShape;
class btCollisionObject;
struct btBroadphasePair;

namespace vt {

class Collider;
class RigidBody;

// Two colliders touching this step; a is the one with the lower serial.
struct TouchingPair {
    std::uint64_t key = 0;
    bool trigger = false;
    Collider* a = nullptr;
    Collider* b = nullptr;
    std::array<ContactPoint, kMaxContactPoints> points{};  // normals point toward a; none for some trigger pairs
    std::uint8_t pointCount = 0;
};

inline std::uint64_t pairKey(std::uint32_t a, std::uint32_t b) { return (std::uint64_t(a) << 32) | b; }

class CollisionScene {
public:
    CollisionScene();
    ~CollisionScene();
    CollisionScene(const CollisionScene&) = delete;
    CollisionScene& operator=(const CollisionScene&) = delete;

    void add(Collider& c);
    void remove(Collider& c);
    std::size_t size() const { return entries_.size(); }
    Collider& at(std::size_t i) const { return *entries_[i].collider; }

    // Brings every collider's membership (switched on or off), owner and world pose up to date.
    void sync();
    // A rigid body came or went on this object: the colliders in its subtree (and only those) may
    // now belong to another body, so the next sync looks their owners up again.
    void ownersChangedUnder(const SceneObject& object);
    // Runs detection from scratch (no cached contacts) and appends the touching pairs that may
    // report, unsorted.
    void detect(std::vector<TouchingPair>& out);
    // Settles a broadphase pair without Bullet's box test where that test's answer is known:
    // boxes apart, or two square boxes overlapping by a clear margin of which one is a trigger
    // (appended to out unless it may not report). True when settled, false when the box test
    // must run. Reads only this scene's own copies of what was written to Bullet, kept side by
    // side, so the pass over a busy road's pairs touches few cache lines.
    bool settlePair(const btBroadphasePair& pair, std::vector<TouchingPair>& out) const;

    // As of the last sync.
    bool inWorld(const Collider& c) const;
    RigidBody* owner(const Collider& c) const;
    // At least one side has a rigid body, and not the same one.
    bool mayReport(const Collider& a, const Collider& b) const;

    // Appends the nearest hit (all = false) or every hit (all = true, unsorted).
    void rayTest(const Ray& ray, float maxDistance, TriggerHits triggers, bool all, std::vector<RayHit>& out);

private:
    struct Bullet;
    struct Body;
    struct Entry {
        // What the pair pass reads comes first. centre, half and square are as last written to
        // Bullet; trigger as of the last sync.
        Vec3 centre{0}, half{0};
        RigidBody* ownerSeen = nullptr;  // compared only, never followed
        std::uint32_t serial = 0;
        bool trigger = false;
        bool square = false;  // Bullet's basis for it is exactly the identity
        Collider* collider = nullptr;
        Body* body = nullptr;  // from bodyChunks_
        Ref<RigidBody> owner;
        std::uint64_t chain = 0;  // hash of the parent chain the owner was found on
        bool ownerStale = true;
        Quat rotation{1, 0, 0, 0};
        // What they were worked out from: the shape, and the object's world version.
        Vec3 shapeCentre{0}, shapeHalf{0};
        std::uint32_t worldVersion = 0;
        bool inWorld = false;
        bool warned = false;
    };
    void syncFar();
    void syncEntry(Entry& e);
    void leaveWorld(Entry& e);
    Body* newBody();
    void freeBody(Body* b);

    std::unique_ptr<Bullet> bullet_;
    std::vector<Entry> entries_;
    // Bullet's objects and shapes, side by side in chunks in the order colliders came, so the
    // sync walk reads them in order; freed ones are reused.
    struct BodySlot;
    std::vector<std::unique_ptr<BodySlot[]>> bodyChunks_;
    std::vector<Body*> freeBodies_;
};

}  // namespace vt
