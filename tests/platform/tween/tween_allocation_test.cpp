// Steady frames with tweens of every kind running allocate nothing on the heap.
#include <array>
#include <atomic>
#include <cstdlib>
#include <new>

#include "platform/tween/float_properties.h"
#include "tween_fixture.h"

namespace {
std::atomic<bool> g_counting{false};
std::atomic<long> g_allocations{0};
}  // namespace

// Counting replacements of the global allocation functions; GCC cannot see that they pair up.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    if (g_counting) ++g_allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace vt::testing {
namespace {

struct Level : Component, FloatProperties {
    Level() { exposeProperty("value", [this] { return value; }, [this](float v) { value = v; }); }
    float value = 0;
    Color color;
};

TEST_F(TweenTest, SteadyFramesAllocateNothing) {
    float sum = 0;
    for (int i = 0; i < 40; ++i) {
        SceneObject& o = engine.createObject("o" + std::to_string(i));
        Receiver& r = o.add<Receiver>();
        Level& level = o.add<Level>();
        tweens.tweenPositionTo(o, {1, 2, 3}, 5).callEachUpdate(r, "value").callWhenDone(o, "done");
        tweens.tweenRotationTo(o, {0, 90, 0}, 5).inLocalSpace().repeat(-1, RepeatStyle::BackAndForth);
        tweens.tweenScaleTo(o, {2, 2, 2}, 5).easing(Ease::InOutElastic);
        // A capture too big for std::function's inline room and a long name: a copy per frame shows.
        tweens.tweenPropertyTo(level, "value", 1, 5)
            .named("a tween name longer than any inline string")
            .callEachUpdate([&sum, pad = std::array<double, 4>{}](float v) { sum += v + float(pad[0]); });
        tweens.tweenColorTo({level, [&level] { return level.color; }, [&level](Color c) { level.color = c; }},
                          {1, 0, 0, 1}, 5);
        tweens.tweenNumber(o, 0, 10, 5).callEachUpdate(o, "value");
        tweens.punch(o, PoseChannel::Scale, {1, 1, 0}, 5);
        tweens.shake(o, PoseChannel::Rotation, {1, 1, 1}, 5);
        r.values.reserve(1000);  // the receiver's own notes must not count
    }
    frames(3);  // every tween has begun
    const std::size_t running = tweens.runningCount();
    g_allocations = 0;
    g_counting = true;
    frames(60);
    g_counting = false;
    EXPECT_EQ(g_allocations.load(), 0);
    EXPECT_EQ(tweens.runningCount(), running) << "all still running, so all were stepped";
    EXPECT_GT(sum, 0.0f);
}

}  // namespace
}  // namespace vt::testing
