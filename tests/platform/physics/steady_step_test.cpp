// A step in which nothing is created or destroyed allocates nothing: not our lists, not Bullet's,
// even with contacts starting and ending every few frames.
#include <LinearMath/btAlignedAllocator.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>

#include "physics_fixture.h"

#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {
std::atomic<long long> g_allocations{0};
void* countedMalloc(std::size_t n) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(n);
}
void countedFree(void* p) { std::free(p); }
}  // namespace

void* operator new(std::size_t n) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace vt::test {
namespace {

struct Counter : Behaviour {
    int events = 0;
    void onTriggerEntered(Collider&) override { ++events; }
    void onTriggerLeft(Collider&) override { ++events; }
    void onCollided(const Collision&) override { ++events; }
};

// Swings along x, in and out of whatever sits beside it.
struct Swinger : Behaviour {
    float phase = 0;
    void onFrame() override {
        phase += engine().time().deltaTime;
        object().get<RigidBody>()->setVelocity({3 * std::cos(phase * 4), 0, 0});
    }
};

TEST_F(PhysicsScene, SteadyStepsAllocateNothing) {
    btAlignedAllocSetCustom(countedMalloc, countedFree);
    const long long beforeBox = g_allocations.load();
    box("probe", {0, 100, 0});
    ASSERT_GT(g_allocations.load(), beforeBox) << "the counter sees Bullet's allocations";

    Counter* counter = nullptr;
    for (int i = 0; i < 600; ++i) {
        const float x = float(i % 30) * 3, z = float(i / 30) * 3;
        if (i % 3 == 0) {
            // A trigger with a swinging body beside it: enters and leaves every second or so.
            SceneObject& zone = box("zone", {x, 0, z}, {.trigger = true});
            counter = &zone.add<Counter>();
            SceneObject& swinger = box("swinger", {x + 1.2f, 0, z}, {.body = true});
            swinger.add<Swinger>();
        } else if (i % 3 == 1) {
            // Two resting bodies in lasting contact.
            box("a", {x, 0, z + 1000}, {.body = true});
            box("b", {x + 0.9f, 0, z + 1000}, {.body = true});
        }
    }
    step(200);  // every pair has formed and broken at least once
    const long long before = g_allocations.load();
    const int eventsBefore = counter->events;
    step(200);
    EXPECT_EQ(g_allocations.load() - before, 0);
    EXPECT_GT(counter->events, eventsBefore) << "contacts did come and go while counting";
    btAlignedAllocSetCustom(nullptr, nullptr);
}

}  // namespace
}  // namespace vt::test
