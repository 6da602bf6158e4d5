#pragma once
// What contact and ray-cast events carry. Plain data: copied when the step finds them, so the
// handlers that read them may move or destroy anything.
#include <array>
#include <cstdint>
#include <span>

#include "platform/core/math.h"

namespace vt {

class Collider;
class RigidBody;
class SceneObject;

struct ContactPoint {
    Vec3 point{0};         // world position, midway between the two surfaces
    Vec3 normal{0, 1, 0};  // unit, pointing from the other collider toward the receiving one
    float separation = 0;  // <= 0: how far the surfaces overlap
};

// A box pair touches in at most four points.
inline constexpr std::size_t kMaxContactPoints = 4;

// Handed to onCollided of the behaviours on one side of a new contact.
struct Collision {
    Collider* other = nullptr;        // the collider touched
    SceneObject* otherObject = nullptr;
    RigidBody* otherBody = nullptr;   // the rigid body the other collider belongs to, or null
    Collider* ownCollider = nullptr;  // the receiving side's collider
    std::array<ContactPoint, kMaxContactPoints> points{};
    std::uint8_t pointCount = 0;
    // This side's velocity minus the other side's, as the step integrated them.
    Vec3 relativeVelocity{0};

    std::span<const ContactPoint> contacts() const { return {points.data(), pointCount}; }
};

struct RayHit {
    Vec3 point{0};
    Vec3 normal{0};  // unit, the surface normal at the hit, facing the ray's origin
    float distance = 0;
    Collider* collider = nullptr;
};

// Whether ray casts see trigger colliders.
enum class TriggerHits { Include, Ignore };

}  // namespace vt
