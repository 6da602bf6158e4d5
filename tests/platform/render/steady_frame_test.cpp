// Steady frames of the visibility pass and the draw stage allocate nothing.
#include <gtest/gtest.h>

#include "../../../bench/alloc_counter.h"
#include "platform/render/camera.h"
#include "platform/render/render_world.h"
#include "platform/render/renderer.h"

namespace vt {
namespace {

struct Quiet : Behaviour {
    int told = 0;
    void onNoLongerVisible() override { ++told; }
};

TEST(SteadyFrame, VisibilityAndDrawAllocateNothing) {
    Engine engine;
    RenderWorld& world = engine.module<RenderWorld>();
    engine.createObject("camera").add<Camera>();
    SceneObject& other = engine.createObject("mirror");
    other.setEulerAngles({0, 180, 0});
    other.add<Camera>().depth = -1;
    auto box = world.meshes().find("box");
    std::vector<SceneObject*> things;
    for (int i = 0; i < 200; ++i) {
        SceneObject& o = engine.createObject("thing");
        o.setPosition({float(i % 20) - 10, 0, float(i) - 100});
        o.add<Renderer>(box, std::make_shared<Material>());
        o.add<Quiet>();
        things.push_back(&o);
    }
    // Warm up, including one round of leaving the view so the event list has grown.
    world.visibilityStep(engine);
    for (SceneObject* o : things) o->translate({0, 1000, 0}, Space::World);
    world.visibilityStep(engine);
    for (SceneObject* o : things) o->translate({0, -1000, 0}, Space::World);
    world.visibilityStep(engine);
    world.draw(engine);

    const long long before = bench::g_allocations.load();
    for (int frame = 0; frame < 10; ++frame) {
        // Things leave and come back every other frame: the events are part of the steady state.
        const float dy = frame % 2 == 0 ? 1000.0f : -1000.0f;
        for (std::size_t i = 0; i < things.size(); i += 2) things[i]->translate({0, dy, 0}, Space::World);
        world.visibilityStep(engine);
        world.draw(engine);
    }
    EXPECT_EQ(bench::g_allocations.load() - before, 0);
    EXPECT_GT(things[0]->get<Quiet>()->told, 1) << "the frames did send events";
}

}  // namespace
}  // namespace vt
