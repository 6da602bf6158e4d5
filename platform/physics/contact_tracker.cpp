/*
 * Turns each step's touching pairs into enter and leave events by comparing them with the pairs of
 * the step before. update builds the current list and its hash table, looks new pairs up in the
 * previous table and old trigger pairs up in the current one, then appends leaves before enters.
 * Swapping at the end makes this step the next one's past. A table holds only indices, so it must
 * be used with the list it was filled for.
 */
#include "platform/physics/contact_tracker.h"

#include <algorithm>
#include <bit>

#include "platform/physics/collider.h"

namespace vt {
namespace {
bool before(std::uint64_t ka, bool ta, std::uint64_t kb, bool tb) { return ka != kb ? ka < kb : ta < tb; }
}  // namespace

void ContactTracker::PairTable::reset(std::size_t pairs) {
    // At most half full, so probes stay short. Never shrunk: a pair count that wavers about a
    // power of two would otherwise reallocate step after step.
    const std::size_t size = std::max<std::size_t>(64, std::bit_ceil(pairs * 2));
    if (slots_.size() < size)
        slots_.assign(size, 0);
    else
        std::fill(slots_.begin(), slots_.end(), 0u);
    // The size is a power of two, so the mask wraps a probe: with 256 slots (100 pairs), 255 is
    // followed by 0.
    mask_ = slots_.size() - 1;
}

std::size_t ContactTracker::PairTable::slotOf(std::uint64_t key, bool trigger) const {
    const std::uint64_t h = (key ^ (std::uint64_t(trigger) << 63)) * 0x9e3779b97f4a7c15ull;
    // The product's low bits depend only on the key's low bits, the second serial; folding in the
    // high half mixes in the first.
    return std::size_t(h ^ (h >> 32)) & mask_;
}

std::int64_t ContactTracker::PairTable::find(std::uint64_t key, bool trigger, const std::vector<Tracked>& list) const {
    if (slots_.empty()) return -1;
    for (std::size_t s = slotOf(key, trigger);; s = (s + 1) & mask_) {
        const std::uint32_t v = slots_[s];
        // An empty slot ends the probe; with the table at most half full, there is one to reach.
        if (v == 0) return -1;
        const Tracked& t = list[v - 1];
        if (t.key == key && t.trigger == trigger) return std::int64_t(v - 1);
    }
}

bool ContactTracker::PairTable::insert(std::uint64_t key, bool trigger, std::uint32_t index,
                                       const std::vector<Tracked>& list) {
    for (std::size_t s = slotOf(key, trigger);; s = (s + 1) & mask_) {
        const std::uint32_t v = slots_[s];
        if (v == 0) {
            // Stored plus one, since 0 means empty: index 0 is kept as 1 and read back as list[v -
            // 1].
            slots_[s] = index + 1;
            return true;
        }
        const Tracked& t = list[v - 1];
        if (t.key == key && t.trigger == trigger) return false;
    }
}

ContactTracker::ContactTracker() {
    previous_.reserve(256);
    current_.reserve(256);
    entered_.reserve(64);
    left_.reserve(64);
    previousTable_.reset(0);
    currentTable_.reset(0);
}

void ContactTracker::update(const std::vector<TouchingPair>& pairs, const CollisionScene& scene,
                            std::vector<ContactEvent>& events) {
    // A pair whose trigger flag flipped while touching counts as a different pair: the old kind
    // leaves and the new kind enters.
    current_.clear();
    entered_.clear();
    left_.clear();
    currentTable_.reset(pairs.size());
    for (std::size_t k = 0; k < pairs.size(); ++k) {
        const TouchingPair& n = pairs[k];
        // Several manifolds for one pair would repeat it: the first found stands for it.
        if (!currentTable_.insert(n.key, n.trigger, std::uint32_t(current_.size()), current_)) continue;
        // insert has already recorded this position, so the push must follow before the next
        // lookup. Skipped duplicates let k run ahead of it, so entered_ keeps k, an index into
        // pairs.
        current_.push_back({n.key, n.trigger, Ref<Collider>(n.a), Ref<Collider>(n.b)});
        if (previousTable_.find(n.key, n.trigger, previous_) < 0) entered_.push_back({n.key, n.trigger, std::uint32_t(k)});
    }
    for (std::size_t i = 0; i < previous_.size(); ++i) {
        const Tracked& p = previous_[i];
        if (!p.trigger) continue;  // collisions report their start only
        if (currentTable_.find(p.key, p.trigger, current_) < 0) left_.push_back({p.key, p.trigger, std::uint32_t(i)});
    }
    const auto inPairOrder = [](const Change& x, const Change& y) { return before(x.key, x.trigger, y.key, y.trigger); };
    // Pairs arrive unsorted; the key's high half is the lower serial, so events are ordered by
    // that serial, then by the other.
    std::sort(left_.begin(), left_.end(), inPairOrder);
    std::sort(entered_.begin(), entered_.end(), inPairOrder);

    for (const Change& c : left_) {
        const Tracked& p = previous_[c.index];
        Collider* a = p.a.get();
        Collider* b = p.b.get();
        // A pair whose collider is gone, out of the world or no longer able to report ends without
        // a leave event.
        if (!a || !b || !scene.inWorld(*a) || !scene.inWorld(*b) || !scene.mayReport(*a, *b)) continue;
        ContactEvent e;
        e.kind = ContactEvent::Kind::TriggerLeft;
        e.a = p.a;
        e.b = p.b;
        events.push_back(e);
    }
    for (const Change& c : entered_) {
        const TouchingPair& n = pairs[c.index];
        ContactEvent e;
        e.kind = n.trigger ? ContactEvent::Kind::TriggerEntered : ContactEvent::Kind::Collided;
        e.a = n.a;
        e.b = n.b;
        e.points = n.points;
        e.pointCount = n.pointCount;
        events.push_back(e);
    }
    std::swap(previous_, current_);
    std::swap(previousTable_, currentTable_);
}

}  // namespace vt
