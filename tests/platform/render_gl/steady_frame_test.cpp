// Steady frames of the GL drawer allocate nothing: world, interface, world text and overlays.
#include "../../../bench/alloc_counter.h"
#include "gl_fixture.h"

#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/renderer.h"
#include "platform/services/platform_services.h"
#include "platform/ui/label.h"
#include "platform/ui/sprite.h"
#include "platform/ui/text3d.h"
#include "platform/ui/ui_root.h"

namespace vt::testing {
namespace {

// Builds one crowded scene, lets it settle, then counts heap allocations while the same frame is
// drawn again. The objects stay alive and unchanged between draws, so what the counter sees comes
// from drawing alone. GlFixture supplies the engine.
class SteadyGlFrame : public GlFixture {};

TEST_F(SteadyGlFrame, DrawingTheSameSceneAgainAllocatesNothing) {
    RenderWorld& world = engine->module<RenderWorld>();
    SceneObject& cam = engine->createObject("camera");
    cam.setPosition({0, 2, -10});
    cam.add<Camera>();
    engine->createObject("sun").add<Light>();
    world.environment().fog = true;
    auto texture = std::make_shared<Texture>("grain", Image::filled(4, 4, {0.5f, 0.5f, 0.5f, 1}));
    for (int i = 0; i < 50; ++i) {
        SceneObject& o = engine->createObject("thing");
        o.setPosition({float(i % 10) - 5, 0, float(i)});
        // Each object gets its own material but shares one texture. Every fifth one (i = 0, 5,
        // 10...) has alpha 0.5, giving 10 see-through objects among 40 opaque ones.
        auto material = std::make_shared<Material>("m", Color{1, 0.5f, 0.2f, i % 5 ? 1.0f : 0.5f});
        material->setMainTexture(texture);
        o.add<Renderer>(world.meshes().find(i % 2 ? "box" : "sphere"), material);
    }
    SceneObject& label = engine->createObject("label");
    label.setPosition({320, 900, 0});
    label.add<Label>("SCORE: 120 (longer than a short string)", 40).outline = true;
    SceneObject& sprite = engine->createObject("sprite");
    sprite.setPosition({320, 300, 0});
    sprite.add<Sprite>().setFillAmount(0.6f);
    SceneObject& text = engine->createObject("text");
    text.setPosition({0, 2, 0});
    text.add<Text3D>("000");
    engine->module<PlatformServices>().alertDialogs().show("Signed out of the game", "Sign in to see the leaderboard.", "OK", nullptr);

    // The first frames may build caches and grow buffers, so they run before the counter is read.
    for (int i = 0; i < 3; ++i) world.draw(*engine);
    const long long before = bench::g_allocations.load();
    for (int i = 0; i < 10; ++i) world.draw(*engine);
    // Comparing two readings leaves out setup; a single allocation in any of the ten frames fails
    // the test.
    EXPECT_EQ(bench::g_allocations.load() - before, 0);
}

}  // namespace
}  // namespace vt::testing
