#pragma once
// The real shell scene "Game" (and the logo before it), loaded headless with the game's content
// and stepped at 1/60 s. Buttons are pressed as a player presses them: a pointer press and
// release at the widget's centre on screen, which must be the target the interface finds there.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "content/shell_scene.h"
#include "platform/audio/audio_source.h"
#include "platform/core/device.h"
#include "platform/core/log.h"
#include "platform/services/platform_services.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/sprite.h"
#include "platform/ui/ui_root.h"
#include "ride_fixture.h"
#include "shell/PrefsKeys.h"

namespace velotrax::testing {

class ShellGame : public ::testing::Test {
protected:
    explicit ShellGame(std::optional<std::string> language = "English") {
        resetRideStatics();
        vt::setDeviceLanguageOverride(std::move(language));
        sink = vt::addLogSink([this](vt::LogLevel, std::string_view line) { lines.emplace_back(line); });
        vt::setLogToStderr(false);
        content::registerContent(engine);
    }
    ~ShellGame() override {
        vt::removeLogSink(sink);
        vt::setLogToStderr(true);
        vt::setDeviceLanguageOverride(std::nullopt);
        resetRideStatics();
    }

    // Loads "Game" and steps its first frame: the title is up and time stands still.
    void loadGame() {
        ASSERT_TRUE(engine.loadSceneNow(content::kShellScene));
        frames(1);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.step(kFrame);
    }
    void seconds(float s) { frames(int(s * 60 + 0.5f)); }

    vt::SceneObject& named(const std::string& name) {
        vt::SceneObject* o = engine.findActive(name);
        if (!o) throw std::runtime_error("no active object named " + name);
        return *o;
    }
    bool shown(const std::string& name) { return engine.findActive(name) != nullptr; }
    // The screen point of an active widget's centre, moved by offset canvas units.
    vt::Vec2 screenPointOf(const std::string& name, vt::Vec2 offset = {0, 0}) {
        vt::Widget* face = named(name).get<vt::Widget>();
        if (!face) throw std::runtime_error(name + " has no widget");
        return ui().canvasToScreen(face->canvasRect().centre() + offset);
    }
    // Presses and releases the pointer on the button and steps the frame that clicks it.
    void tap(const std::string& name, vt::Vec2 offset = {0, 0}) {
        const vt::Vec2 at = screenPointOf(name, offset);
        const vt::UiHit hit = ui().uiRaycast(at);
        ASSERT_TRUE(hit) << "nothing to press at " << name;
        ASSERT_EQ(hit.object, &named(name)) << name << " is covered by " << hit.object->name();
        input().pressPointer(at);
        input().releasePointer(at);
        frames(1);
    }
    void expectClearOfTheAdvert(std::initializer_list<const char*> buttons);
    std::string spriteOf(const std::string& name) { return named(name).get<vt::Sprite>()->spriteName; }
    std::string textOf(const std::string& name) { return named(name).get<vt::Label>()->text; }
    int logged(std::string_view line) const { return int(std::count(lines.begin(), lines.end(), line)); }

    vt::UiRoot& ui() { return engine.module<vt::UiRoot>(); }
    vt::Input& input() { return engine.module<vt::Input>(); }
    vt::PreferencesStore& prefs() { return engine.module<vt::Preferences>().store(); }
    vt::PlatformServices& services() { return engine.module<vt::PlatformServices>(); }
    MainManager& manager() { return MainManager::Instance(); }
    GamePlayController& controller() { return *named("GameController").get<GamePlayController>(); }
    vt::SceneObject& bike() { return *controller().playerObj; }
    // A copy of a template of the game placed relative to the bike.
    vt::SceneObject& placeAhead(const std::string& templateName, vt::Vec3 offset) {
        const vt::Template* t = engine.templates().find(templateName);
        if (!t) throw std::runtime_error("no template " + templateName);
        vt::SceneObject& o = engine.instantiate(*t);
        o.setPosition(vt::Vec3(bike().position().x, 0, bike().position().z) + offset);
        return o;
    }

    const content::RideValues& values = content::highwayValues();

    vt::Engine engine;
    std::vector<std::string> lines;
    int sink = 0;
};

}  // namespace velotrax::testing
