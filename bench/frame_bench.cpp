// One frame step of scenes of 100, 1,000 and 10,000 objects with behaviours, a third of them with
// box colliders on moving rigid bodies. Reports ns per frame and heap allocations per steady frame.
#include <benchmark/benchmark.h>

#include "alloc_counter.h"
#include "platform/core/engine.h"
#if __has_include("platform/physics/physics.h")
#include "platform/physics/physics.h"
#define VT_BENCH_PHYSICS 1
#endif

namespace {

struct Drifter : vt::Behaviour {
    float phase = 0;
    void onFrame() override {
        phase += engine().time().deltaTime;
        object().translate({0, 0, engine().time().deltaTime}, vt::Space::World);
    }
};

void buildScene(vt::Engine& engine, int objects) {
    engine.build([&] {
        for (int i = 0; i < objects; ++i) {
            vt::SceneObject& o = engine.createObject("object");
            // Spread out on a grid so colliders rarely touch.
            o.setPosition({float(i % 100) * 4.0f, 0, float(i / 100) * 4.0f});
            o.add<Drifter>();
#ifdef VT_BENCH_PHYSICS
            if (i % 3 == 0) {
                o.add<vt::RigidBody>().setVelocity({0, 0, 1});
                o.add<vt::BoxCollider>().setSize({1, 1, 1});
            }
#endif
        }
    });
}

void FrameStep(benchmark::State& state) {
    vt::Engine engine;
    buildScene(engine, int(state.range(0)));
    for (int i = 0; i < 10; ++i) engine.step(1.0f / 60.0f);  // settle: starts, first contacts
    const long long before = bench::g_allocations.load();
    long long frames = 0;
    for (auto _ : state) {
        engine.step(1.0f / 60.0f);
        ++frames;
    }
    const long long allocations = bench::g_allocations.load() - before;
    state.counters["allocs_per_frame"] = double(allocations) / double(frames);
    state.counters["objects"] = double(state.range(0));
}
BENCHMARK(FrameStep)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
