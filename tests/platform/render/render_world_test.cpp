// The render module's frame: what the drawer is handed, the screen, the environment's life.
#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/render_world.h"
#include "platform/render/renderer.h"

namespace vt {
namespace {

// Keeps names and counts instead of the pointers in the view, so a test can read them after the
// frame is over. Each draw replaces the previous record.
struct Recording : RenderBackend {
    std::vector<std::string> cameras, renderers;
    std::size_t lights = 0;
    Screen screen;
    void draw(Engine&, const FrameView& f) override {
        cameras.clear();
        renderers.clear();
        for (Camera* c : f.cameras) cameras.push_back(c->object().name());
        for (Renderer* r : f.renderers) renderers.push_back(r->object().name());
        lights = f.lights.size();
        screen = f.screen;
    }
};

TEST(RenderWorld, TheDrawerGetsSortedCamerasAndWhatTheySee) {
    Engine engine;
    RenderWorld& world = engine.module<RenderWorld>();
    auto owned = std::make_unique<Recording>();
    // The world takes ownership of the backend, so the test keeps a reference to read the results
    // through. It stays good only while the world holds this backend.
    Recording& rec = *owned;
    world.setBackend(std::move(owned));

    auto addCamera = [&](const char* name, float depth) -> Camera& {
        Camera& c = engine.createObject(name).add<Camera>();
        c.depth = depth;
        return c;
    };
    // Created out of depth order on purpose: 5, 0, -1 must come out as sky, main, ui. The disabled
    // camera at depth 1 would land between main and ui if it were not left out.
    addCamera("ui", 5);
    addCamera("main", 0);
    addCamera("sky", -1);
    addCamera("off", 1).setEnabled(false);
    auto box = world.meshes().find("box");
    SceneObject& seen = engine.createObject("seen");
    // The cameras stay at the origin looking along +z, so z = 10 is in front of them and z = -10
    // is behind.
    seen.setPosition({0, 0, 10});
    seen.add<Renderer>(box, nullptr);
    SceneObject& behind = engine.createObject("behind");
    behind.setPosition({0, 0, -10});
    behind.add<Renderer>(box, nullptr);
    engine.createObject("sun").add<Light>();
    engine.createObject("dark").add<Light>().setEnabled(false);

    engine.step(1.0f / 60);
    EXPECT_EQ(rec.cameras, (std::vector<std::string>{"sky", "main", "ui"}));
    EXPECT_EQ(rec.renderers, std::vector<std::string>{"seen"});
    EXPECT_EQ(rec.lights, 1u);
    // Nothing has set a size here, so this is the screen a new world starts with.
    EXPECT_EQ(rec.screen.width, 640);
    EXPECT_EQ(rec.screen.height, 1136);
    EXPECT_TRUE(world.captureScreen().empty()) << "the recording drawer keeps no picture";
}

TEST(RenderWorld, ScreenSizeFromTheHostAndRequestsFromTheGame) {
    Engine engine;
    RenderWorld& world = engine.module<RenderWorld>();
    world.setScreenSize(1080, 1920);
    EXPECT_EQ(world.screen().width, 1080);
    std::vector<std::string> lines;
    const int sink = addLogSink([&](LogLevel, std::string_view l) { lines.emplace_back(l); });
    setLogToStderr(false);
    // One bad side refuses the whole call: the height must stay 1920 and not become 500, and a
    // single line is logged.
    world.setScreenSize(0, 500);
    setLogToStderr(true);
    removeLogSink(sink);
    EXPECT_EQ(world.screen().width, 1080) << "a bad size is refused";
    EXPECT_EQ(world.screen().height, 1920);
    EXPECT_EQ(lines.size(), 1u);
    world.requestResolution(640, 1136, true);
    EXPECT_EQ(world.screen().width, 640) << "headless, a request takes effect at once";
    EXPECT_EQ(world.screen().height, 1136);
}

TEST(RenderWorld, EachSceneStartsFromTheDefaultEnvironment) {
    Engine engine;
    RenderWorld& world = engine.module<RenderWorld>();
    engine.scenes().add("night", [](Engine& e) {
        Environment& env = e.module<RenderWorld>().environment();
        env.fog = true;
        env.sky = {0, 0, 0.1f, 1};
    });
    // This scene sets nothing, so whatever the environment holds after it loads comes from the
    // load itself and not from the scene's own code.
    engine.scenes().add("day", [](Engine&) {});
    ASSERT_TRUE(engine.loadSceneNow("night"));
    EXPECT_TRUE(world.environment().fog);
    ASSERT_TRUE(engine.loadSceneNow("day"));
    EXPECT_FALSE(world.environment().fog);
    // Compared with a fresh Environment, so the test holds even if the default sky colour changes.
    EXPECT_EQ(world.environment().sky, Environment{}.sky);
}

TEST(RenderWorld, LibrariesHoldTheShapesAndWarnOnceForUnknownNames) {
    Engine engine;
    RenderWorld& world = engine.module<RenderWorld>();
    for (const char* name : {"box", "plane", "quad", "cylinder", "sphere", "wedge"})
        EXPECT_TRUE(world.meshes().find(name)) << name;
    std::vector<std::string> lines;
    const int sink = addLogSink([&](LogLevel, std::string_view l) { lines.emplace_back(l); });
    // The warnings are expected, so they go to the sink alone and stay out of the test's output.
    setLogToStderr(false);
    EXPECT_FALSE(world.meshes().find("torus"));
    EXPECT_FALSE(world.meshes().find("torus"));
    EXPECT_FALSE(world.textures().find("asphalt"));
    setLogToStderr(true);
    removeLogSink(sink);
    // Two lookups of torus give one line and asphalt gives the other. Without the once-per-name
    // rule there would be three.
    EXPECT_EQ(lines.size(), 2u) << "one line per unknown name";
    world.textures().add("asphalt", std::make_shared<Texture>("asphalt"));
    // An earlier miss must not stick: a name that was warned about is found as soon as something
    // is added under it.
    EXPECT_TRUE(world.textures().find("asphalt"));
}

}  // namespace
}  // namespace vt
