// One frame step of scenes of 100, 1,000 and 10,000 objects with behaviours, a third of them with
// box colliders on moving rigid bodies. Reports time per frame, heap allocations per steady frame,
// and how much dearer the 10,000-object frame is than the 1,000-object one (a linear frame is 10x).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>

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

// The console report, keeping each size's CPU time per frame for the ratio.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    RatioReporter() : ConsoleReporter(OO_None) {}
    std::map<long long, double> cpuPerFrame;
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            if (r.error_occurred || r.run_type != Run::RT_Iteration) continue;
            const auto objects = r.counters.find("objects");
            if (objects != r.counters.end()) cpuPerFrame[(long long)objects->second.value] = r.GetAdjustedCPUTime();
        }
    }
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const auto small = reporter.cpuPerFrame.find(1000), large = reporter.cpuPerFrame.find(10000);
    if (small != reporter.cpuPerFrame.end() && large != reporter.cpuPerFrame.end() && small->second > 0)
        std::printf("frame 10k objects vs 1k (CPU time): %.1fx (goal <= 11x)\n", large->second / small->second);
}
