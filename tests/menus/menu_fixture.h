#pragma once
// A small menu scene for the panel tests: an orthographic menu camera looking down +z, 3D buttons
// (a box collider and a renderer with its own material, named as the button) 10 units in front
// of it, a sound controller whose clicks can be counted, a wallet, pointer and key scripting at
// the buttons' screen points, and the log lines the panels write.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "content/process_state.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/synth.h"
#include "platform/core/device.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/physics/box_collider.h"
#include "platform/prefs/preferences.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/render_world.h"
#include "platform/render/renderer.h"
#include "platform/render/texture.h"
#include "platform/ui/text3d.h"
#include "ride_ui/SoundController.h"
#include "ride_ui/TotalCoins.h"
#include "shell/PrefsKeys.h"

namespace velotrax::testing {

inline constexpr float kFrame = 1.0f / 60.0f;

class MenuFixture : public ::testing::Test {
protected:
    MenuFixture() {
        content::resetProcessState();
        vt::clearQuitRequest();
        vt::setLogToStderr(false);
        sink_ = vt::addLogSink([this](vt::LogLevel, std::string_view line) { lines.emplace_back(line); });
        vt::setUrlOpener([this](std::string_view address) {
            opened.emplace_back(address);
            return true;
        });
        engine.module<vt::RenderWorld>().setScreenSize(640, 1136);
        engine.build([&] {
            vt::SceneObject& eye = engine.createObject("MenuCamera");
            camera = &eye.add<vt::Camera>();
            camera->orthographic = true;
            camera->orthographicSize = 5;
            vt::SceneObject& sound = engine.createObject("SoundController");
            sounds = &sound.add<SoundController>();
            auto* first = &engine.createObject("Effects0", &sound).add<vt::AudioSource>();
            auto* second = &engine.createObject("Effects1", &sound).add<vt::AudioSource>();
            sources = {first, second};
            sounds->audioSources = {*first, *second};
            sounds->clickSound =
                vt::synth::toClip("click", vt::synth::tone(vt::synth::Waveform::Sine, 440, 60.0f, 0.5f, 8000));
        });
    }
    ~MenuFixture() override {
        vt::removeLogSink(sink_);
        vt::setLogToStderr(true);
        vt::setUrlOpener(nullptr);
        vt::clearQuitRequest();
        content::resetProcessState();
    }

    // A panel object at the root (its buttons are its children, so they go with it).
    vt::SceneObject& panel(std::string name) { return engine.createObject(std::move(name)); }
    // A button at (x, y) on the menu plane; renderers start with the released look.
    vt::SceneObject& button(std::string name, vt::SceneObject& parent, vt::Vec2 at) {
        vt::SceneObject& b = engine.createObject(std::move(name), &parent);
        b.setPosition({at.x, at.y, 10});
        b.add<vt::BoxCollider>();
        auto& r = b.add<vt::Renderer>();
        r.setMaterials({std::make_shared<vt::Material>("button")});
        r.material(0)->setMainTexture(released);
        return b;
    }
    vt::Renderer& rendererOf(vt::SceneObject& b) { return *b.get<vt::Renderer>(); }
    const vt::Texture* look(vt::SceneObject& b) { return rendererOf(b).material(0)->texture().get(); }

    vt::Vec2 pointOf(const vt::SceneObject& b) const { return vt::Vec2(camera->worldToScreenPoint(b.position())); }
    // A point over no collider.
    vt::Vec2 emptyPoint() const { return vt::Vec2(camera->worldToScreenPoint({2.5f, 4.5f, 10})); }

    vt::Input& input() { return engine.module<vt::Input>(); }
    void pressAt(vt::Vec2 p) {
        input().pressPointer(p);
        frames(1);
    }
    void releaseAt(vt::Vec2 p) {
        input().releasePointer(p);
        frames(1);
    }
    // Press and release in separate frames.
    void tapAt(vt::Vec2 p) {
        pressAt(p);
        releaseAt(p);
    }
    void tap(const vt::SceneObject& b) { tapAt(pointOf(b)); }
    void keyUp(vt::Key k) {
        input().pressKey(k);
        frames(1);
        input().releaseKey(k);
        frames(1);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.step(kFrame);
    }

    // Clicks played so far (the clip outlasts every test).
    int clicks() const { return sources[0]->oneShotCount() + sources[1]->oneShotCount(); }

    // A started wallet over `coins` stored coins.
    TotalCoins& wallet(int coins) {
        prefs().setInt(PrefsKeys::TotalCoins, coins);
        TotalCoins& w = engine.build([&]() -> TotalCoins& {
            vt::SceneObject& o = engine.createObject("Wallet");
            auto& made = o.add<TotalCoins>();
            made.coinsTxt = o.add<vt::Text3D>("");
            return made;
        });
        frames(1);
        return w;
    }
    vt::PreferencesStore& prefs() { return engine.module<vt::Preferences>().store(); }

    int linesEqual(std::string_view text) const {
        int n = 0;
        for (const std::string& line : lines) n += line == text;
        return n;
    }
    int linesWith(std::string_view piece) const {
        int n = 0;
        for (const std::string& line : lines) n += line.find(piece) != std::string::npos;
        return n;
    }

    vt::Engine engine;
    vt::Camera* camera = nullptr;
    SoundController* sounds = nullptr;
    std::vector<vt::AudioSource*> sources;
    std::shared_ptr<const vt::Texture> released = std::make_shared<vt::Texture>("released");
    std::shared_ptr<const vt::Texture> pressed = std::make_shared<vt::Texture>("pressed");
    std::vector<std::string> lines;
    std::vector<std::string> opened;

private:
    int sink_ = 0;
};

}  // namespace velotrax::testing
