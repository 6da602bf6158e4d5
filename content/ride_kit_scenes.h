#pragma once
// The ride kit's own scenes: "Splash" (the logo fading in, then "MainMenu"), "MainMenu" (the menu
// panels over a lit showroom, one panel up at a time) and "Effects" (a ball thrown at taps, crates
// to knock, a plank that tilts on Up, a trophy whose glow grows and spins); and the end-of-run
// screen that each riding environment holds in place of the shell's game-over popup.
#include <string_view>
#include <vector>

namespace vt {
class Engine;
class SceneObject;
}  // namespace vt

namespace velotrax {
class GamePlayController;
}

namespace velotrax::content {

inline constexpr std::string_view kSplashScene = "Splash";
inline constexpr std::string_view kMainMenuScene = "MainMenu";
inline constexpr std::string_view kEffectsScene = "Effects";

void registerRideKitScenes(vt::Engine& engine);

void buildSplashScene(vt::Engine& engine);
void buildMainMenuScene(vt::Engine& engine);
void buildEffectsScene(vt::Engine& engine);

// The end-of-run screen "EndOfRunScreen", built inactive and handed to the run controller, which
// activates it at the run's hand-over. `hiddenWhileShown` are the ride's controls it hides.
vt::SceneObject& buildEndOfRunScreen(vt::Engine& engine, GamePlayController& controller,
                                     const std::vector<vt::SceneObject*>& hiddenWhileShown);

}  // namespace velotrax::content
