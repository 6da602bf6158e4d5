#pragma once
// Turns each step's set of touching pairs into enter and leave events (internal). Pairs are named
// by keys built from never-reused collider serials. Most pairs touch for many steps in a row, so
// the diff looks each pair up in a hash table of the last step's pairs and sorts only the pairs
// that came or went; a step that changes nothing allocates nothing.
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
    // Open addressing over the pairs of one step: index + 1 into that step's list, 0 for empty.
    class PairTable {
    public:
        void reset(std::size_t pairs);
        // The index stored for the pair, or -1.
        std::int64_t find(std::uint64_t key, bool trigger, const std::vector<Tracked>& list) const;
        // Stores index for the pair unless it is there already; true when stored.
        bool insert(std::uint64_t key, bool trigger, std::uint32_t index, const std::vector<Tracked>& list);

    private:
        std::size_t slotOf(std::uint64_t key, bool trigger) const;
        std::vector<std::uint32_t> slots_;
        std::size_t mask_ = 0;
    };
    // A pair that came or went this step, to be put in pair order.
    struct Change {
        std::uint64_t key;
        bool trigger;
        std::uint32_t index;  // into the step's pairs (enters) or previous_ (leaves)
    };
    std::vector<Tracked> previous_, current_;  // in the order first found
    PairTable previousTable_, currentTable_;
    std::vector<Change> entered_, left_;
};

}  // namespace vt
