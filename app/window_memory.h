#pragma once
// The window's size, position and full-screen state, kept in the preferences store between runs
// under keys of the window host's own ("host.window.*"; the game's keys never start so).
#include <optional>
#include <string_view>

#include "platform/host/window_placement.h"
#include "platform/prefs/preferences_store.h"

namespace velotrax::app {

inline constexpr std::string_view kWindowXKey = "host.window.x";
inline constexpr std::string_view kWindowYKey = "host.window.y";
inline constexpr std::string_view kWindowWidthKey = "host.window.width";
inline constexpr std::string_view kWindowHeightKey = "host.window.height";
inline constexpr std::string_view kWindowFullscreenKey = "host.window.fullscreen";

// None unless all four of position and size are stored as integers (a missing or damaged value
// means the default placement; whether it fits a display is the host's to judge).
std::optional<vt::WindowPlacement> rememberedWindow(const vt::PreferencesStore& store);
// Writes only what changed.
void rememberWindow(vt::PreferencesStore& store, const vt::WindowPlacement& placement);

}  // namespace velotrax::app
