#pragma once
// The highway ride scene: the world (road blocks that leapfrog, roadside scenery, sky, light,
// fog), the chase camera, the run controller "GameController", the sound controller, the music
// and background sounds, the HUD and the shell widgets the end of a run needs. Its run starts
// when the tilt tutorial card goes, 3 s after the scene starts.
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

inline constexpr std::string_view kHighwayScene = "highWayGameplay";

void buildRideScene(vt::Engine& engine, const RideValues& values);

// The HUD, built by ride_hud.cpp: widgets in the canvas, the 3D texts under their own camera, and
// the shell link that hands the end-of-run widgets to the shell manager.
class RideShellLink;
struct HudParts {
    RideShellLink* link = nullptr;  // made first so it starts before the run controller
    GamePlayController* controller = nullptr;
    SoundController* sounds = nullptr;
    vt::SceneObject* musicObject = nullptr;
};
void buildRideHud(vt::Engine& engine, const RideValues& values, const HudParts& parts);

}  // namespace velotrax::content
