// The real ride, headless, mid-run: median and p99 frame time and heap allocations per frame at
// normal traffic and at ten and a hundred times the traffic; then how many game seconds a whole
// headless autoplay run simulates per wall second. Measured, never asserted.
//
// Bench-only content variant: extra traffic is spawned from the run controller's own templates,
// and the bike is made untouchable (traffic is re-tagged so the crash never comes), so the run
// stays mid-run for as long as we measure.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "alloc_counter.h"
#include "app/autopilot.h"
#include "content/content.h"
#include "content/process_state.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/physics/physics_world.h"
#include "ride/GamePlayController.h"
#include "ride/playerBIKEControl.h"
#include "ride/trafficCar.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr float kFrame = 1.0f / 60.0f;

struct Result {
    double medianUs, p99Us, allocsPerFrame, allocsPerQuietFrame;
    std::size_t objects, quietFrames;
    double touchingPairs;  // mean, per measured frame
};

// Each measurement starts as a fresh process would.
void resetProcess() { velotrax::content::resetProcessState(); }

// Spawns (multiplier - 1) extra vehicles for each one the controller spawns, spread out ahead.
void spawnExtraTraffic(vt::Engine& e, velotrax::GamePlayController& controller, double perSecond, double& owed) {
    owed += perSecond * kFrame;
    const float bikeZ = velotrax::playerBIKEControl::thisPosition.z;
    while (owed >= 1 && !controller.trafficCars.empty() && controller.trafficPositions.size() >= 2) {
        owed -= 1;
        auto& r = e.random();
        const auto* t = controller.trafficCars[std::size_t(r.rangeInclusive(0, int(controller.trafficCars.size()) - 1))];
        const float x = controller.trafficPositions[std::size_t(r.rangeInclusive(0, int(controller.trafficPositions.size()) - 2))];
        vt::SceneObject& car = e.instantiate(*t);
        car.setPosition({x, 0, bikeZ + 120 + r.range(0, 300)});
    }
}

void makeTrafficHarmless(vt::Engine& e) {
    for (const auto& o : e.objects())
        if (o && !o->parent() && o->tag() == "trafficCar" && o->get<velotrax::trafficCar>()) o->setTag("traffic");
}

Result measure(int multiplier, int frames) {
    resetProcess();
    vt::Engine e;
    e.random().setSeed(1234);
    velotrax::content::registerContent(e);
    e.loadSceneNow("highWayGameplay");
    velotrax::app::Autopilot pilot;
    auto* controller = e.findBehaviour<velotrax::GamePlayController>();
    // Normal traffic is 4 vehicles every 3 s; the variant adds (multiplier - 1) times that.
    const double extraPerSecond = (multiplier - 1) * 4.0 / 3.0;
    double owed = 0;
    // Ride into the run: the tutorial card, the first spawns, traffic built up.
    for (int i = 0; i < 60 * 30; ++i) {
        pilot.drive(e);
        if (controller) spawnExtraTraffic(e, *controller, extraPerSecond, owed);
        e.step(kFrame);
        makeTrafficHarmless(e);
    }
    std::vector<double> times;
    times.reserve(std::size_t(frames));
    long long allocs = 0, quietAllocs = 0;
    std::size_t quiet = 0;
    double pairs = 0;
    bool lastFrameChanged = true;
    for (int i = 0; i < frames; ++i) {
        pilot.drive(e);
        if (controller) spawnExtraTraffic(e, *controller, extraPerSecond, owed);
        const auto created = e.objectsCreated(), destroyed = e.objectsDestroyed();
        const long long before = bench::g_allocations.load();
        const auto t0 = Clock::now();
        e.step(kFrame);
        const auto t1 = Clock::now();
        const long long spent = bench::g_allocations.load() - before;
        times.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
        allocs += spent;
        // Quiet: nothing created or destroyed in this frame, nor in the one before (a new
        // object's start hooks run in the frame after it was made).
        const bool changed = e.objectsCreated() != created || e.objectsDestroyed() != destroyed;
        if (!changed && !lastFrameChanged) {
            ++quiet;
            quietAllocs += spent;
        }
        lastFrameChanged = changed;
        if (auto* physics = e.findModule<vt::PhysicsWorld>()) pairs += double(physics->touchingPairCount());
        makeTrafficHarmless(e);
    }
    std::sort(times.begin(), times.end());
    Result r{};
    r.medianUs = times[times.size() / 2];
    r.p99Us = times[std::min(times.size() - 1, times.size() * 99 / 100)];
    r.allocsPerFrame = double(allocs) / frames;
    r.allocsPerQuietFrame = quiet ? double(quietAllocs) / double(quiet) : 0;
    r.objects = e.objectCount();
    r.quietFrames = quiet;
    r.touchingPairs = pairs / frames;
    return r;
}

void wholeRun() {
    resetProcess();
    const auto start = Clock::now();
    vt::Engine e;
    e.random().setSeed(1);
    velotrax::content::registerContent(e);
    e.loadSceneNow("highWayGameplay");
    const auto loaded = Clock::now();
    velotrax::app::Autopilot pilot;
    double crashAt = -1;
    while (e.time().gameTime < 600) {
        pilot.drive(e);
        e.step(kFrame);
        if (crashAt < 0 && velotrax::GamePlayController::isGameEnded) crashAt = e.time().gameTime;
        if (crashAt >= 0 && e.time().gameTime - crashAt > 2.1) break;
    }
    const auto end = Clock::now();
    const double wall = std::chrono::duration<double>(end - start).count();
    const double loop = std::chrono::duration<double>(end - loaded).count();
    std::printf("whole autoplay run: %.1f game s in %.3f wall s: %.0f game s per wall s (%.0f without the %.3f s start-up)\n",
                e.time().gameTime, wall, e.time().gameTime / wall, e.time().gameTime / loop, wall - loop);
}

}  // namespace

// Arguments: the traffic multipliers to measure (default 1 10 100), "--no-run" to skip the whole
// run (for profiling one multiplier).
int main(int argc, char** argv) {
    vt::setLogToStderr(false);
    std::vector<int> multipliers;
    bool whole = true;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--no-run")
            whole = false;
        else if (const int m = std::atoi(a.c_str()); m >= 1)
            multipliers.push_back(m);
    }
    if (multipliers.empty()) multipliers = {1, 10, 100};
    std::printf("ride frame, headless, mid-run (3000 frames after 30 s of riding)\n");
    std::printf("%-9s %8s %12s %10s %14s %14s %16s %12s %10s\n", "traffic", "objects", "median us", "p99 us",
                "us per object", "allocs/frame", "allocs/quiet fr.", "quiet fr.", "pairs");
    double firstPerObject = 0;
    int firstMultiplier = 0;
    for (int m : multipliers) {
        const Result r = measure(m, 3000);
        const double perObject = r.medianUs / double(std::max<std::size_t>(1, r.objects));
        std::printf("%-9s %8zu %12.1f %10.1f %14.3f %14.2f %16.3f %12zu %10.1f\n", (std::to_string(m) + "x").c_str(),
                    r.objects, r.medianUs, r.p99Us, perObject, r.allocsPerFrame, r.allocsPerQuietFrame, r.quietFrames,
                    r.touchingPairs);
        if (!firstMultiplier) {
            firstMultiplier = m;
            firstPerObject = perObject;
        } else {
            std::printf("  per-object cost %dx vs %dx: %.2fx (goal <= 1.3x)\n", m, firstMultiplier,
                        perObject / firstPerObject);
        }
    }
    if (whole) wholeRun();
}
