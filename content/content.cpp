#include "content/content.h"

#include "content/ride_assets.h"
#include "content/ride_kit_scenes.h"
#include "content/ride_scene.h"
#include "content/ride_templates.h"
#include "content/ride_values.h"
#include "content/shell_scene.h"
#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/physics/physics_world.h"
#include "platform/prefs/preferences.h"
#include "platform/render/render_world.h"
#include "platform/tween/tween_system.h"
#include "platform/ui/ui_root.h"

namespace velotrax::content {

void registerContent(vt::Engine& engine) {
    // Every module the scenes use exists before the first frame, so none is made mid-run.
    engine.module<vt::Input>();
    engine.module<vt::PhysicsWorld>();
    engine.module<vt::TweenSystem>();
    engine.module<vt::UiRoot>();
    engine.module<vt::RenderWorld>();
    engine.module<vt::AudioSystem>();
    engine.module<vt::Preferences>();

    const RideValues& highway = highwayValues();
    registerRideTemplates(engine, highway);

    // The four environments ride the same templates in their own settings.
    for (const RideEnvironment& place : rideEnvironments()) {
        const RideValues& values = place.values;
        vt::SceneDefinition ride;
        ride.build = [&values](vt::Engine& e) { buildRideScene(e, values); };
        // A background load makes the art and the sound a frame at a time; both are kept for the
        // engine's life, so later loads skip them.
        ride.prepare = {[&values](vt::Engine& e) {
                            e.module<RideAssets>().prepareTextures();
                            e.module<RideAssets>().sky(values.sky);
                        },
                        [](vt::Engine& e) { e.module<RideAssets>().prepareSounds(); }};
        engine.scenes().add(std::string(place.scene), std::move(ride));
    }

    registerShellScenes(engine, highway);
    registerRideKitScenes(engine);
}

std::string firstPlayableScene() { return std::string(kLogoScene); }

}  // namespace velotrax::content
