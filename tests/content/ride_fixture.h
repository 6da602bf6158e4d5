#pragma once
// The real highway ride, loaded headless with the game's content and stepped at 1/60 s. The bike
// is steered through the device's acceleration; objects are found by name.
#include <gtest/gtest.h>

#include <string>

#include "content/content.h"
#include "content/process_state.h"
#include "content/ride_scene.h"
#include "content/ride_values.h"
#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/physics/physics.h"
#include "platform/prefs/preferences.h"
#include "ride/BIKECamera.h"
#include "ride/GamePlayController.h"
#include "ride/JustOneHeavyVechileOnScene.h"
#include "ride/RoadGenerator.h"
#include "ride/coinControl.h"
#include "ride/playerBIKEControl.h"
#include "ride_ui/NitrousIndicator.h"
#include "ride_ui/SoundController.h"
#include "ride_ui/UIControl.h"
#include "services/MCAdNetworkManager.h"
#include "services/MCGameServicesManager.h"
#include "services/MCVideoAdsManager.h"
#include "shell/MainManager.h"

namespace velotrax::testing {

inline constexpr float kFrame = 1.0f / 60.0f;

// Every process-wide static back to its first-use value.
inline void resetRideStatics() { content::resetProcessState(); }

class HighwayRide : public ::testing::Test {
protected:
    HighwayRide() {
        resetRideStatics();
        content::registerContent(engine);
    }

    // Loads the scene and steps its first frame (everything started). Stored values go in first.
    void load() {
        ASSERT_TRUE(engine.loadSceneNow(content::kHighwayScene));
        frames(1);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.step(kFrame);
    }
    void seconds(float s) { frames(int(s * 60 + 0.5f)); }
    void tilt(float x) { engine.module<vt::Input>().setAcceleration({x, 0, 0}); }

    vt::PreferencesStore& prefs() { return engine.module<vt::Preferences>().store(); }
    vt::SceneObject& named(const std::string& name) {
        vt::SceneObject* o = engine.findActive(name);
        if (!o) throw std::runtime_error("no active object named " + name);
        return *o;
    }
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
    int objectsNamedLike(const std::string& prefix) {
        int n = 0;
        for (auto& o : engine.objects())
            if (o && !o->isBeingDestroyed() && !o->parent() && o->name().rfind(prefix, 0) == 0) ++n;
        return n;
    }

    const content::RideValues& values = content::highwayValues();
    vt::Engine engine;
};

}  // namespace velotrax::testing
