#include "platform/physics/contact_tracker.h"

#include <algorithm>

#include "platform/physics/collider.h"

namespace vt {
namespace {
bool before(std::uint64_t ka, bool ta, std::uint64_t kb, bool tb) { return ka != kb ? ka < kb : ta < tb; }
}  // namespace

ContactTracker::ContactTracker() {
    previous_.reserve(256);
    current_.reserve(256);
    order_.reserve(256);
    packed_.reserve(256);
}

void ContactTracker::update(const std::vector<TouchingPair>& pairs, const CollisionScene& scene,
                            std::vector<ContactEvent>& events) {
    // Sorted as one 128-bit number (key, then trigger, then index): the same order as comparing
    // the fields in turn, with a single compare per step of the sort.
    packed_.clear();
    for (std::size_t k = 0; k < pairs.size(); ++k)
        packed_.push_back((Packed(pairs[k].key) << 64) | (Packed(pairs[k].trigger) << 32) | Packed(k));
    std::sort(packed_.begin(), packed_.end());
    order_.clear();
    for (const Packed p : packed_)
        order_.push_back({std::uint64_t(p >> 64), ((p >> 32) & 1) != 0, std::uint32_t(p & 0xffffffffu)});
    // Several manifolds for one pair would repeat it: the first found stands for it.
    order_.erase(std::unique(order_.begin(), order_.end(),
                             [](const Order& x, const Order& y) { return x.key == y.key && x.trigger == y.trigger; }),
                 order_.end());
    const std::vector<Order>& now = order_;

    // A pair whose trigger flag flipped while touching counts as a different pair: the old kind
    // leaves and the new kind enters.
    std::size_t i = 0, j = 0;
    for (; i < previous_.size(); ++i) {
        const Tracked& p = previous_[i];
        while (j < now.size() && before(now[j].key, now[j].trigger, p.key, p.trigger)) ++j;
        if (j < now.size() && now[j].key == p.key && now[j].trigger == p.trigger) continue;
        if (!p.trigger) continue;  // collisions report their start only
        Collider* a = p.a.get();
        Collider* b = p.b.get();
        if (!a || !b || !scene.inWorld(*a) || !scene.inWorld(*b) || !scene.mayReport(*a, *b)) continue;
        ContactEvent e;
        e.kind = ContactEvent::Kind::TriggerLeft;
        e.a = p.a;
        e.b = p.b;
        events.push_back(e);
    }
    current_.clear();
    for (i = 0, j = 0; j < now.size(); ++j) {
        const TouchingPair& n = pairs[now[j].index];
        current_.push_back({n.key, n.trigger, Ref<Collider>(n.a), Ref<Collider>(n.b)});
        while (i < previous_.size() && before(previous_[i].key, previous_[i].trigger, n.key, n.trigger)) ++i;
        if (i < previous_.size() && previous_[i].key == n.key && previous_[i].trigger == n.trigger) continue;
        ContactEvent e;
        e.kind = n.trigger ? ContactEvent::Kind::TriggerEntered : ContactEvent::Kind::Collided;
        e.a = n.a;
        e.b = n.b;
        e.points = n.points;
        e.pointCount = n.pointCount;
        events.push_back(e);
    }
    std::swap(previous_, current_);
}

}  // namespace vt
