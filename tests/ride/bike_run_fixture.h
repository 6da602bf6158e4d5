#pragma once
// A small ride scene for the bike and run controller tests: a main camera with the chase camera,
// a HUD with the nitrous gauge and the sound controller, a shell manager with a music source, and
// templates for a bike, traffic vehicles, coin groups and pickups built here (not the game's).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/process_state.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/physics/physics.h"
#include "platform/prefs/preferences.h"
#include "platform/render/camera.h"
#include "platform/tween/tween_system.h"
#include "platform/ui/text3d.h"
#include "ride/BIKECamera.h"
#include "ride/GamePlayController.h"
#include "ride/coinControl.h"
#include "ride/playerBIKEControl.h"
#include "ride_ui/NitrousIndicator.h"
#include "ride_ui/SoundController.h"
#include "ride_ui/UIControl.h"
#include "shell/MainManager.h"
#include "shell/PrefsKeys.h"

namespace velotrax::testing {

inline constexpr float kFrame = 1.0f / 60.0f;

// Answers the bike's "StopCar" the way a traffic vehicle would, and counts it.
struct StopCarProbe : vt::Behaviour {
    StopCarProbe() { expose("StopCar", &StopCarProbe::StopCar); }
    void StopCar() { ++stops; }
    int stops = 0;
};

struct BikeValues {
    float turnSpeed = 2;
    float carSpeed = 6;
    float tilt = 3;
    std::vector<float> limits{-6, 6};
    vt::Vec3 position{0, 0, 0};
};

class RideScene : public ::testing::Test {
protected:
    RideScene() {
        content::resetProcessState();
        engine.build([&] { buildScene(); });
        engine.step(kFrame);  // everything started
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.step(kFrame);
    }
    vt::PreferencesStore& prefs() { return engine.module<vt::Preferences>().store(); }
    vt::TweenSystem& tweens() { return engine.module<vt::TweenSystem>(); }

    // A bike template; every copy carries the designer values given here.
    const vt::Template& bikeTemplate(std::string name, BikeValues values = {}) {
        return engine.templates().add(name, [values, name](vt::Engine& e) -> vt::SceneObject& {
            vt::SceneObject& root = e.createObject(name);
            root.setTag("Player");
            root.setPosition(values.position);
            root.add<vt::RigidBody>();
            root.add<vt::BoxCollider>().setSize({1, 1, 2});
            vt::SceneObject& body = e.createObject("Body", &root);
            vt::SceneObject& anchor = e.createObject("BackAnchor", &root);
            vt::SceneObject& wheel = e.createObject("Wheel", &root);
            auto& bike = root.add<playerBIKEControl>();
            bike.turnSpeed = values.turnSpeed;
            bike.carSpeed = values.carSpeed;
            bike.tilt = values.tilt;
            bike.limits = values.limits;
            bike.carBody = body;
            bike.backAnchor = anchor;
            bike.wheelObjs = {wheel, {}};  // an absent wheel is skipped
            bike.wheelSpeed = 360;
            return root;
        });
    }

    // A traffic vehicle: a solid box tagged for the bike's crash test.
    vt::SceneObject& vehicle(vt::Vec3 at, std::string name = "Car") {
        vt::SceneObject& car = engine.createObject(std::move(name));
        car.setTag("trafficCar");
        car.setPosition(at);
        car.add<vt::BoxCollider>().setSize({2, 2, 4});
        car.add<StopCarProbe>();
        return car;
    }

    // A trigger box with the given name and tag; coins also get their coin behaviour.
    vt::SceneObject& pickup(vt::Vec3 at, std::string name, std::string tag = "Untagged") {
        vt::SceneObject& p = engine.createObject(std::move(name));
        p.setTag(tag);
        p.setPosition(at);
        auto& box = p.add<vt::BoxCollider>();
        box.setTrigger(true);
        if (tag.find("coin") != std::string::npos) p.add<coinControl>();
        return p;
    }

    vt::Engine engine;
    vt::SceneObject* cameraObject = nullptr;
    BIKECamera* chase = nullptr;
    UIControl* hud = nullptr;
    NitrousIndicator* gauge = nullptr;
    SoundController* sounds = nullptr;
    MainManager* manager = nullptr;
    vt::AudioSource* music = nullptr;

private:
    void buildScene() {
        cameraObject = &engine.createObject("Main Camera");
        cameraObject->setTag(vt::Camera::kMainTag);
        cameraObject->add<vt::Camera>();
        chase = &cameraObject->add<BIKECamera>();
        chase->thisTransform = *cameraObject;
        chase->OffectTypes = {{0, 3, -8}};
        chase->camRotations = {{10, 0, 0}};

        vt::SceneObject& hudObject = engine.createObject("HUD");
        hud = &hudObject.add<UIControl>();
        vt::SceneObject& gaugeObject = engine.createObject("Nitrous", &hudObject);
        gauge = &gaugeObject.add<NitrousIndicator>();
        gauge->countDown = &gaugeObject.add<vt::Text3D>();
        vt::SceneObject& soundObject = engine.createObject("Sounds", &hudObject);
        soundObject.add<vt::AudioSource>();
        sounds = &soundObject.add<SoundController>();
        sounds->audioSources = {&engine.createObject("Fx0", &soundObject).add<vt::AudioSource>(),
                                &engine.createObject("Fx1", &soundObject).add<vt::AudioSource>()};

        vt::SceneObject& shell = engine.createObject("Main Manager");
        manager = &shell.add<MainManager>();
        music = &shell.add<vt::AudioSource>();
        manager->m_MusicSource = music;
    }
};

}  // namespace velotrax::testing
