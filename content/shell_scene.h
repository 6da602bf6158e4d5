#pragma once
// The shell's scenes: the logo screen that opens the game, the shell scene "Game" (title screen,
// items and settings panels, the ride itself, pause, tutorial and end popup), the loading screen,
// and the five showcase scenes of the popups, bars, badges and stars.
#include <string_view>

namespace vt {
class Engine;
}

namespace velotrax::content {

struct RideValues;

inline constexpr std::string_view kShellScene = "Game";
inline constexpr std::string_view kLogoScene = "Logo";
inline constexpr std::string_view kLoadingScene = "Loading";
inline constexpr std::string_view kShowcaseScenes[] = {"01_Title", "02_Play", "03_Stage", "04_Endpopup",
                                                       "05_Animation"};

// "Game": the ride of the given values with every widget of the shell, by the names its script
// looks up. Time stands still on the title until the start button is pressed.
void buildShellScene(vt::Engine& engine, const RideValues& values);
// The maker's logo: fades in, shows its caption, fades out and loads "Game" in the background.
void buildLogoScene(vt::Engine& engine);
// A loading picture in the device's language while "Game" loads in the background.
void buildLoadingScene(vt::Engine& engine);
// The showcase scene of the given index (0 = "01_Title" .. 4 = "05_Animation").
void buildShowcaseScene(vt::Engine& engine, int index);

// Registers every shell scene (the sprites too, once per engine).
void registerShellScenes(vt::Engine& engine, const RideValues& values);

}  // namespace velotrax::content
