#include "platform/core/handle.h"

#include <algorithm>
#include <deque>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define VT_ADDRESS_CHECKER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VT_ADDRESS_CHECKER 1
#endif
#endif
#ifdef VT_ADDRESS_CHECKER
#include <sanitizer/asan_interface.h>
#endif

namespace vt {
namespace {

// ---- slabs for scene objects and components ----
// Blocks come in 16-byte size classes; a class carves them from chunks of its own (growing from
// 16 KiB to 256 KiB) and keeps freed blocks for reuse. Objects past the largest class, and
// over-aligned ones, use the heap. Chunks are kept for the life of the process: a block is only
// ever handed back to its class, and a static object may be freed during exit.
constexpr std::size_t kGrain = 16;
constexpr std::size_t kLargestBlock = 1024;
constexpr std::size_t kClasses = kLargestBlock / kGrain;
constexpr std::size_t kFirstChunk = 16 * 1024;
constexpr std::size_t kLastChunk = 256 * 1024;
#ifdef VT_ADDRESS_CHECKER
// Under the address checker a poisoned gap follows each block, and freed blocks stay poisoned in
// a queue for a while before reuse, so overruns and late uses are still reported.
constexpr std::size_t kGap = 16;
constexpr std::size_t kQuarantine = 1024;
#else
constexpr std::size_t kGap = 0;
#endif

struct FreeBlock {
    FreeBlock* next;
};

struct SizeClass {
    char* bump = nullptr;
    char* end = nullptr;
    std::size_t nextChunk = kFirstChunk;
#ifdef VT_ADDRESS_CHECKER
    std::deque<void*> freed;  // oldest first
#else
    FreeBlock* freed = nullptr;  // newest first: the block most likely still in cache
#endif
};

struct Slabs {
    SizeClass classes[kClasses];
    std::vector<void*> chunks;
};

Slabs& slabs() {
    static Slabs* s = new Slabs;  // never destroyed, see above
    return *s;
}

void* takeBlock(std::size_t size) {
    SizeClass& c = slabs().classes[(size - 1) / kGrain];
    const std::size_t block = (size + kGrain - 1) / kGrain * kGrain;
#ifdef VT_ADDRESS_CHECKER
    if (c.freed.size() > kQuarantine) {
        void* p = c.freed.front();
        c.freed.pop_front();
        ASAN_UNPOISON_MEMORY_REGION(p, block);
        return p;
    }
#else
    if (FreeBlock* f = c.freed) {
        c.freed = f->next;
        return f;
    }
#endif
    const std::size_t stride = block + kGap;
    if (std::size_t(c.end - c.bump) < stride) {
        const std::size_t bytes = std::max(c.nextChunk, stride);
        char* chunk = static_cast<char*>(::operator new(bytes));
        slabs().chunks.push_back(chunk);
#ifdef VT_ADDRESS_CHECKER
        ASAN_POISON_MEMORY_REGION(chunk, bytes);
#endif
        c.bump = chunk;
        c.end = chunk + bytes;
        c.nextChunk = std::min(c.nextChunk * 2, kLastChunk);
    }
    void* p = c.bump;
    c.bump += stride;
#ifdef VT_ADDRESS_CHECKER
    ASAN_UNPOISON_MEMORY_REGION(p, block);
#endif
    return p;
}

void giveBlock(void* p, std::size_t size) {
    SizeClass& c = slabs().classes[(size - 1) / kGrain];
#ifdef VT_ADDRESS_CHECKER
    ASAN_POISON_MEMORY_REGION(p, (size + kGrain - 1) / kGrain * kGrain);
    c.freed.push_back(p);
#else
    auto* f = static_cast<FreeBlock*>(p);
    f->next = c.freed;
    c.freed = f;
#endif
}

// ---- the handle table ----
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

void* EngineObject::operator new(std::size_t size) {
    if (size == 0 || size > kLargestBlock) return ::operator new(size);
    return takeBlock(size);
}

void EngineObject::operator delete(void* p, std::size_t size) noexcept {
    if (!p) return;
    if (size == 0 || size > kLargestBlock) return ::operator delete(p);
    giveBlock(p, size);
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
