#include "platform/core/handle.h"

#include <vector>

namespace vt {
namespace {
struct Slot {
    EngineObject* object = nullptr;
    uint32_t generation = 0;
};
struct HandleTable {
    std::vector<Slot> slots;
    std::vector<uint32_t> free;
    std::size_t live = 0;
};
HandleTable& table() {
    static HandleTable t;
    return t;
}
}  // namespace

EngineObject::EngineObject() {
    auto& t = table();
    if (t.free.empty()) {
        t.slots.push_back({});
        slot_ = uint32_t(t.slots.size() - 1);
    } else {
        slot_ = t.free.back();
        t.free.pop_back();
    }
    Slot& s = t.slots[slot_];
    // Generation 0 is reserved for the empty handle.
    if (++s.generation == 0) s.generation = 1;
    s.object = this;
    generation_ = s.generation;
    ++t.live;
}

EngineObject::~EngineObject() {
    auto& t = table();
    Slot& s = t.slots[slot_];
    s.object = nullptr;
    ++s.generation;  // every outstanding Ref now reads as empty
    if (s.generation == 0) s.generation = 1;
    t.free.push_back(slot_);
    --t.live;
}

namespace handles {
EngineObject* resolve(uint32_t slot, uint32_t generation) {
    auto& t = table();
    if (slot >= t.slots.size()) return nullptr;
    const Slot& s = t.slots[slot];
    return s.generation == generation ? s.object : nullptr;
}
std::size_t liveCount() { return table().live; }
}  // namespace handles

}  // namespace vt
