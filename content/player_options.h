#pragma once
// The player's options: sound levels under the music and sound switches, steering, reduced
// motion, the language and the desktop control hints. Kept in the preferences store under keys
// of their own ("options." ...); read at start by both hosts, changed by the window's options
// screen.
#include <string>
#include <string_view>

#include "platform/core/engine.h"
#include "platform/core/math.h"
#include "platform/input/tilt_adjust.h"
#include "platform/prefs/preferences_store.h"

namespace velotrax::content {

namespace OptionKeys {
inline constexpr std::string_view musicVolume = "options.musicVolume";                  // float 0..1
inline constexpr std::string_view effectsVolume = "options.effectsVolume";              // float 0..1
inline constexpr std::string_view steeringSensitivity = "options.steeringSensitivity";  // float 0.5..2
inline constexpr std::string_view tiltCentreX = "options.tiltCentreX";                  // float -2..2 (g)
inline constexpr std::string_view tiltCentreY = "options.tiltCentreY";
inline constexpr std::string_view tiltCentreZ = "options.tiltCentreZ";
inline constexpr std::string_view reduceMotion = "options.reduceMotion";  // int: 1 on, 0 off
inline constexpr std::string_view language = "options.language";          // string: "" the device's
inline constexpr std::string_view controlHints = "options.controlHints";  // int: 1 on, 0 off
}  // namespace OptionKeys

inline constexpr float kMinSensitivity = 0.5f, kMaxSensitivity = 2.0f;
inline constexpr float kMaxTiltCentre = 2.0f;

// The languages a player can pick; "" is the device's.
inline constexpr std::string_view kOptionLanguages[] = {"", "English", "Japanese", "Turkish"};

struct PlayerOptions {
    float musicVolume = 1;
    float effectsVolume = 1;
    float steeringSensitivity = 1;
    vt::Vec3 tiltCentre = vt::kLevelTilt;
    bool reduceMotion = false;
    std::string language;  // "" (the device's), "English", "Japanese" or "Turkish"
    bool controlHints = true;  // shown only where the game is steered by keys or a pad

    bool operator==(const PlayerOptions&) const = default;
    vt::TiltAdjust tiltAdjust() const { return {tiltCentre, steeringSensitivity}; }
};

// Absent keys read as the defaults; a value of another type, not a number, or an unknown language
// reads as its default, and one out of range is clamped; all such keys are named in one log line.
// Nothing is written back.
PlayerOptions readPlayerOptions(const vt::PreferencesStore& store);
// Writes the keys whose value differs from what the store holds.
void writePlayerOptions(vt::PreferencesStore& store, const PlayerOptions& options);

// Puts the options into effect: the audio model's levels, the input model's tilt adjustment,
// reduced motion, and the language (unless `languageFixed`: --language wins for the run; the
// device's language is the one set before the first call).
void applyPlayerOptions(vt::Engine& engine, const PlayerOptions& options, bool languageFixed);
// What was applied last (the defaults before any).
const PlayerOptions& currentPlayerOptions();
// Whether the language in effect came from --language.
bool languageFixedForRun();
void resetPlayerOptions();

}  // namespace velotrax::content
