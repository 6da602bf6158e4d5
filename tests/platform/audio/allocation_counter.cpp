#include "allocation_counter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<bool> g_counting{false};
std::atomic<long> g_allocations{0};
}  // namespace

// Kept in a file of their own so no caller sees malloc and free inlined across new and delete.
void* operator new(std::size_t n) {
    if (g_counting.load(std::memory_order_relaxed)) g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace vt::testing {
void startCountingAllocations() {
    g_allocations = 0;
    g_counting = true;
}
long stopCountingAllocations() {
    g_counting = false;
    return g_allocations.load();
}
}  // namespace vt::testing
