#pragma once
// The ride scenes (one per environment of ride_values.h): the world (road blocks that leapfrog,
// roadside scenery, sky, light, fog), the chase camera, the run controller "GameController", the
// sound controller, the music and background sounds, the HUD and the ride kit's end-of-run
// screen. Its run starts when the tilt tutorial card goes, 3 s after the scene starts.
#include <string_view>

#include "content/ride_values.h"

namespace vt {
class Engine;
class SceneObject;
}  // namespace vt

namespace velotrax {
class GamePlayController;
class SoundController;
}  // namespace velotrax

namespace velotrax::content {

void buildRideScene(vt::Engine& engine, const RideValues& values);

// The ride without a starter or shell widgets, for every scene that rides: the world (sky,
// light, fog, road blocks, scenery, start props), the chase camera "Main Camera", the run
// controller "GameController", the sound controller "SoundController" and "MusicSource".
struct RideWorld {
    GamePlayController* controller = nullptr;
    SoundController* sounds = nullptr;
    vt::SceneObject* musicObject = nullptr;
};
RideWorld buildRideWorld(vt::Engine& engine, const RideValues& values);

// The sound controller "SoundController" with the ride's clips, its coin-hit source and its pair
// of effect sources, and (for a ride) the looping background sounds "BgSounds".
SoundController& buildSoundController(vt::Engine& engine, bool backgroundSounds);

// The ride's own controls under the HUD meeting point "HUD": the loading cover, the 3D award and
// nitrous gauge, brake, nitrous, camera view and the speedometer. Returns the "HUD" object.
vt::SceneObject& buildRideControls(vt::Engine& engine, const RideValues& values);

// The HUD, built by ride_hud.cpp: widgets in the canvas, the 3D texts under their own camera, the
// shell link that hands the score and coin labels to the shell manager, and the end-of-run screen.
class RideShellLink;
struct HudParts {
    RideShellLink* link = nullptr;  // made first so it starts before the run controller
    GamePlayController* controller = nullptr;
    SoundController* sounds = nullptr;
    vt::SceneObject* musicObject = nullptr;
};
void buildRideHud(vt::Engine& engine, const RideValues& values, const HudParts& parts);

}  // namespace velotrax::content
