// What a ride frame asks of GL, counted by the drawer: every ride scene, a few seconds in, stays
// within its budget of GL calls and draws and sends no uniform to a location its program lacks.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "gl_fixture.h"
#include "content/content.h"
#include "content/process_state.h"
#include "content/ride_values.h"
#include "content/shell_scene.h"
#include "platform/input/input.h"
#include "platform/ui/ui_root.h"
#include "platform/ui/widget.h"

namespace velotrax::testing {
namespace {

constexpr long long kMaxGlCalls = 1000;
constexpr long long kMaxDraws = 120;

class RideFrameBudget : public vt::testing::GlFixture {
protected:
    vt::gl::FrameCounters countedFrame() {
        renderer->setCounting(true);
        engine->step(1.0f / 60);
        renderer->setCounting(false);
        return renderer->lastFrameCounters();
    }
    void seconds(float s) {
        for (int i = 0; i < int(s * 60 + 0.5f); ++i) engine->step(1.0f / 60);
    }
    // Presses and releases the pointer on an active button, as a player does.
    void tap(const std::string& name) {
        vt::SceneObject* o = engine->findActive(name);
        ASSERT_NE(o, nullptr) << name;
        vt::Widget* face = o->get<vt::Widget>();
        ASSERT_NE(face, nullptr) << name;
        vt::UiRoot& ui = engine->module<vt::UiRoot>();
        const vt::Vec2 at = ui.canvasToScreen(face->canvasRect().centre());
        engine->module<vt::Input>().pressPointer(at);
        engine->module<vt::Input>().releasePointer(at);
        engine->step(1.0f / 60);
    }
};

TEST_F(RideFrameBudget, EveryRideSceneStaysWithinItsCallsAndDraws) {
    content::registerContent(*engine);
    std::vector<std::string> scenes{std::string(content::kShellScene)};
    for (const content::RideEnvironment& place : content::rideEnvironments()) scenes.emplace_back(place.scene);
    for (const std::string& scene : scenes) {
        content::resetProcessState();
        ASSERT_TRUE(engine->loadSceneNow(scene));
        engine->step(1.0f / 60);
        if (scene == content::kShellScene) tap("btn_start");
        // Into the run, with traffic about; the worst of several frames counts.
        seconds(4);
        vt::gl::FrameCounters worst;
        for (int i = 0; i < 8; ++i) {
            const vt::gl::FrameCounters c = countedFrame();
            worst.glCalls = std::max(worst.glCalls, c.glCalls);
            worst.draws = std::max(worst.draws, c.draws);
            worst.uniforms = std::max(worst.uniforms, c.uniforms);
            worst.uniformsToMissing = std::max(worst.uniformsToMissing, c.uniformsToMissing);
            worst.programSwitches = std::max(worst.programSwitches, c.programSwitches);
            worst.textureBinds = std::max(worst.textureBinds, c.textureBinds);
            worst.stateChanges = std::max(worst.stateChanges, c.stateChanges);
            worst.bytesUploaded = std::max(worst.bytesUploaded, c.bytesUploaded);
            seconds(0.25f);
        }
        std::printf("%-16s GL calls %lld, draws %lld, uniforms %lld (to -1: %lld), programs %lld, textures %lld, "
                    "state %lld, bytes %lld\n",
                    scene.c_str(), worst.glCalls, worst.draws, worst.uniforms, worst.uniformsToMissing,
                    worst.programSwitches, worst.textureBinds, worst.stateChanges, worst.bytesUploaded);
        EXPECT_GT(worst.draws, 20) << scene << ": the ride was not drawn";
        EXPECT_LE(worst.glCalls, kMaxGlCalls) << scene;
        EXPECT_LE(worst.draws, kMaxDraws) << scene;
        EXPECT_EQ(worst.uniformsToMissing, 0) << scene;
    }
}

}  // namespace
}  // namespace velotrax::testing
