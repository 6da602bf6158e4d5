#pragma once
// The ride kit's real scenes loaded headless with the game's content, stepped at 1/60 s, with
// taps scripted at a button's screen point as its panel's camera sees it and the log kept.
#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "content/content.h"
#include "content/process_state.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/prefs/preferences.h"
#include "platform/render/camera.h"
#include "platform/render/render_world.h"
#include "platform/services/platform_services.h"

namespace velotrax::testing {

inline constexpr float kKitFrame = 1.0f / 60.0f;

// The menu scene's panels, in the order the flow names them.
inline const std::vector<std::string>& menuPanels() {
    static const std::vector<std::string> names{"MainMenuPanel",  "BIKESelectionPanel", "LevelSelectionPanel",
                                                "StorePanel",     "BuyPopUp",           "OutOfCoinsPanel",
                                                "FreeCoinsPanel", "LoadingSpinPanel"};
    return names;
}

class RideKit : public ::testing::Test {
protected:
    RideKit() {
        content::resetProcessState();
        vt::setLogToStderr(std::getenv("VT_TEST_LOG") != nullptr);
        sink_ = vt::addLogSink([this](vt::LogLevel, std::string_view line) { log.emplace_back(line); });
        content::registerContent(engine);
        // Adverts and dialogs close themselves, as in the headless game, so a run never hangs on one.
        vt::ServiceSettings settings = engine.module<vt::PlatformServices>().settings();
        settings.autoCloseSeconds = 1;
        engine.module<vt::PlatformServices>().configure(settings);
    }
    ~RideKit() override {
        vt::removeLogSink(sink_);
        vt::setLogToStderr(true);
    }

    void load(std::string_view scene) {
        ASSERT_TRUE(engine.loadSceneNow(scene));
        frames(1);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.step(kKitFrame);
    }
    void seconds(float s) { frames(int(s * 60 + 0.5f)); }

    vt::PreferencesStore& prefs() { return engine.module<vt::Preferences>().store(); }
    vt::SceneObject& named(const std::string& name) {
        vt::SceneObject* o = engine.findActive(name);
        if (!o) throw std::runtime_error("no active object named " + name);
        return *o;
    }
    // Where a button's centre lands on the screen through a camera.
    vt::Vec2 screenPoint(const vt::Camera& camera, const vt::SceneObject& button) {
        const vt::Vec3 p = camera.worldToScreenPoint(button.position());
        return {p.x, p.y};
    }
    // A press and, a frame later, a release at a point.
    void tap(vt::Vec2 at) {
        vt::Input& input = engine.module<vt::Input>();
        input.pressPointer(at);
        frames(1);
        input.releasePointer(at);
        frames(1);
    }
    // A tap on the centre of an active button, as the named camera sees it, and one frame more
    // (a scene it loads is in place after it).
    void tapButton(const std::string& name, const std::string& cameraName = "UI Camera") {
        vt::Camera* camera = named(cameraName).get<vt::Camera>();
        ASSERT_NE(camera, nullptr);
        tap(screenPoint(*camera, named(name)));
        frames(1);
    }
    // The menu panels that are up.
    std::vector<std::string> activePanels() {
        std::vector<std::string> up;
        for (const std::string& name : menuPanels())
            if (engine.findActive(name)) up.push_back(name);
        return up;
    }
    int logged(std::string_view text) const {
        int n = 0;
        for (const std::string& line : log) n += line.find(text) != std::string::npos;
        return n;
    }

    vt::Engine engine;
    std::vector<std::string> log;

private:
    int sink_ = 0;
};

}  // namespace velotrax::testing
