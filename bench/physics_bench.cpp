// A whole frame step, physics included, and ray casts over scenes of 1,000 to 10,000 box
// colliders: static triggers with bodies swinging in and out of them (contacts start and end
// every second) and resting pairs in lasting contact. Reports time per step and heap allocations
// per steady step, Bullet's included.
#include <LinearMath/btAlignedAllocator.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>

#include "alloc_counter.h"
#include "platform/core/engine.h"
#include "platform/physics/physics.h"

namespace {

void* countedMalloc(std::size_t n) {
    bench::g_allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(n);
}
void countedFree(void* p) { std::free(p); }

struct Counter : vt::Behaviour {
    long long events = 0;
    void onTriggerEntered(vt::Collider&) override { ++events; }
    void onTriggerLeft(vt::Collider&) override { ++events; }
    void onCollided(const vt::Collision&) override { ++events; }
};

// Swings along x, in and out of the trigger beside it, as game code sets velocities each frame.
struct Swinger : vt::Behaviour {
    float phase = 0;
    void onFrame() override {
        phase += engine().time().deltaTime;
        object().get<vt::RigidBody>()->setVelocity({3 * std::cos(phase * 4), 0, 0});
    }
};

// Cells of four colliders: a static trigger with a swinging body beside it, and two resting
// bodies in lasting contact.
Counter& buildScene(vt::Engine& engine, int colliders) {
    Counter* counter = nullptr;
    const int cells = colliders / 4, side = int(std::sqrt(float(cells))) + 1;
    engine.build([&] {
        for (int i = 0; i < cells; ++i) {
            const float x = float(i % side) * 6, z = float(i / side) * 6;
            auto box = [&](vt::Vec3 p, bool trigger, bool body) -> vt::SceneObject& {
                vt::SceneObject& o = engine.createObject("c");
                o.setPosition(p);
                o.add<vt::BoxCollider>().setTrigger(trigger);
                if (body) o.add<vt::RigidBody>();
                return o;
            };
            vt::SceneObject& zone = box({x, 0, z}, true, false);
            if (!counter) counter = &zone.add<Counter>();
            box({x + 1.2f, 0, z}, false, true).add<Swinger>();
            box({x, 0, z + 3}, false, true);
            box({x + 0.9f, 0, z + 3}, false, true);
        }
    });
    return *counter;
}

void PhysicsStep(benchmark::State& state) {
    btAlignedAllocSetCustom(countedMalloc, countedFree);
    {
        vt::Engine engine;
        Counter& counter = buildScene(engine, int(state.range(0)));
        for (int i = 0; i < 120; ++i) engine.step(1.0f / 60.0f);  // a full swing: every pair has formed once
        const long long before = bench::g_allocations.load();
        const long long eventsBefore = counter.events;
        long long frames = 0;
        for (auto _ : state) {
            engine.step(1.0f / 60.0f);
            ++frames;
        }
        state.counters["allocs_per_step"] = double(bench::g_allocations.load() - before) / double(frames);
        state.counters["events_at_one_trigger"] = double(counter.events - eventsBefore);
        state.counters["touching_pairs"] = double(engine.module<vt::PhysicsWorld>().touchingPairCount());
    }
    btAlignedAllocSetCustom(nullptr, nullptr);
}
BENCHMARK(PhysicsStep)->Arg(1000)->Arg(4000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void Raycast(benchmark::State& state) {
    vt::Engine engine;
    buildScene(engine, int(state.range(0)));
    engine.step(1.0f / 60.0f);
    auto& physics = engine.module<vt::PhysicsWorld>();
    long long hits = 0;
    float x = 0;
    for (auto _ : state) {
        hits += physics.raycast({{x, 10, -5}, glm::normalize(vt::Vec3(0.1f, -1, 1))}).has_value();
        x = x > 120 ? 0 : x + 0.37f;
    }
    state.counters["hit_ratio"] = double(hits) / double(state.iterations());
}
BENCHMARK(Raycast)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
