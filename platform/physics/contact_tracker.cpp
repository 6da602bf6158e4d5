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
}

void ContactTracker::update(std::vector<TouchingPair>& now, const CollisionScene& scene,
                            std::vector<ContactEvent>& events) {
    std::sort(now.begin(), now.end(), [](const TouchingPair& x, const TouchingPair& y) {
        return before(x.key, x.trigger, y.key, y.trigger);
    });
    // Several manifolds for one pair would repeat it.
    now.erase(std::unique(now.begin(), now.end(),
                          [](const TouchingPair& x, const TouchingPair& y) { return x.key == y.key && x.trigger == y.trigger; }),
              now.end());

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
        const TouchingPair& n = now[j];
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
