#pragma once
// Turns each step's set of touching pairs into enter and leave events (internal). Pairs are kept
// as a sorted vector of keys built from never-reused collider serials, so a step that changes
// nothing allocates nothing.
#include <cstdint>
#include <vector>

#include "platform/core/handle.h"
#include "platform/physics/collision_scene.h"

namespace vt {

struct ContactEvent {
    enum class Kind : std::uint8_t { TriggerEntered, TriggerLeft, Collided };
    Kind kind = Kind::Collided;
    Ref<Collider> a, b;
    std::array<ContactPoint, kMaxContactPoints> points{};  // normals point toward a
    std::uint8_t pointCount = 0;
    Vec3 relativeVelocity{0};  // a's minus b's
};

class ContactTracker {
public:
    ContactTracker();

    // now: this step's touching pairs, in any order. Appends leaves first, then enters, each in
    // pair order. A pair that stopped touching reports a leave only when both colliders are still
    // in the world and may still report together; otherwise it is dropped without a word.
    void update(const std::vector<TouchingPair>& now, const CollisionScene& scene, std::vector<ContactEvent>& events);
    std::size_t pairCount() const { return previous_.size(); }

private:
    struct Tracked {
        std::uint64_t key;
        bool trigger;
        Ref<Collider> a, b;
    };
    // This step's pairs in pair order, as small entries: sorting the pairs themselves (contact
    // points and all) would move far more memory.
    struct Order {
        std::uint64_t key;
        bool trigger;
        std::uint32_t index;  // into now
    };
    __extension__ typedef unsigned __int128 Packed;  // GCC and Clang both have it
    std::vector<Packed> packed_;
    std::vector<Order> order_;
    std::vector<Tracked> previous_, current_;
};

}  // namespace vt
