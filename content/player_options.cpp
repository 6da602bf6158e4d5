/*
 * Loads, saves and applies the player's options. Reading goes key by key through a Reader, which
 * turns stored values into usable ones and gathers the odd keys for one warning; writing touches
 * just the keys that differ. Applying pushes the values into the audio and input modules, the
 * motion setting and the language override, then keeps a copy in one process-wide State that the
 * getters read.
 */
#include "content/player_options.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <optional>

#include "platform/audio/audio_system.h"
#include "platform/core/comfort.h"
#include "platform/core/device.h"
#include "platform/core/log.h"
#include "platform/input/input.h"

namespace velotrax::content {
namespace {

// In deviceLanguage the outer optional is empty until the first apply; the inner one is the
// override found then, possibly none.
struct State {
    PlayerOptions applied;
    // The language override as it was before the options first applied (the device's language).
    std::optional<std::optional<std::string>> deviceLanguage;
    bool languageFixed = false;
};
State& state() {
    static State s;
    return s;
}

// Reads keys, noting those that cannot be used as they are.
class Reader {
public:
    explicit Reader(const vt::PreferencesStore& store) : store_(store) {}

    float number(std::string_view key, float fallback, float low, float high) {
        if (!store_.hasKey(key)) return fallback;
        // With NaN as the fallback, a value that cannot be read as a float fails the finite test
        // just as a stored NaN or infinity does.
        const float v = store_.getFloat(key, std::nanf(""));
        if (!std::isfinite(v)) return bad(key, fallback);
        // Out of range is noted but still used: a sensitivity of 3 reads as 2.
        if (v < low || v > high) note(key);
        return std::clamp(v, low, high);
    }
    bool flag(std::string_view key, bool fallback) {
        if (!store_.hasKey(key)) return fallback;
        // No integer is free to mean "unreadable", so the key is read with two fallbacks: a real
        // integer comes back the same twice, while a fallback makes the results differ.
        const int32_t a = store_.getInt(key, INT32_MIN), b = store_.getInt(key, INT32_MAX);
        if (a != b) return bad(key, fallback);  // not an integer
        // A stored 5 is noted, yet reads as on.
        if (a != 0 && a != 1) note(key);
        return a != 0;
    }
    std::string language(std::string_view key) {
        if (!store_.hasKey(key)) return {};
        const std::string a = store_.getString(key, "\x01"), b = store_.getString(key, "\x02");
        if (a != b) return bad(key, std::string());
        // The match is exact, so "english" is refused and becomes "", which is itself in the list
        // and passes.
        if (std::find(std::begin(kOptionLanguages), std::end(kOptionLanguages), a) == std::end(kOptionLanguages))
            return bad(key, std::string());
        return a;
    }
    void report() const {
        if (!noted_.empty())
            vt::logWarning("options: ", noted_, " in the preferences could not be used as stored; read as the default ",
                           "or the nearest allowed value");
    }

private:
    template <class T>
    T bad(std::string_view key, T fallback) {
        note(key);
        return fallback;
    }
    void note(std::string_view key) { noted_ += (noted_.empty() ? "" : ", ") + std::string(key); }

    const vt::PreferencesStore& store_;
    std::string noted_;
};

// Left undefined on purpose of the specialisations below: a value type without one does not link.
template <class Value>
bool differs(const vt::PreferencesStore& store, std::string_view key, const Value& v);
template <>
bool differs(const vt::PreferencesStore& store, std::string_view key, const float& v) {
    // NaN is unequal to every number, so a key that yields the fallback counts as different and
    // gets rewritten.
    return !store.hasKey(key) || store.getFloat(key, std::nanf("")) != v;
}
template <>
bool differs(const vt::PreferencesStore& store, std::string_view key, const int32_t& v) {
    // Both reads must equal v; a key that yields its fallbacks gives two different numbers, so at
    // least one fails.
    return !store.hasKey(key) || store.getInt(key, INT32_MIN) != v || store.getInt(key, INT32_MAX) != v;
}
template <>
bool differs(const vt::PreferencesStore& store, std::string_view key, const std::string& v) {
    return !store.hasKey(key) || store.getString(key, "\x01") != v || store.getString(key, "\x02") != v;
}

void putFloat(vt::PreferencesStore& store, std::string_view key, float v) {
    if (differs(store, key, v)) store.setFloat(key, v);
}
void putFlag(vt::PreferencesStore& store, std::string_view key, bool on) {
    const int32_t v = on ? 1 : 0;
    if (differs(store, key, v)) store.setInt(key, v);
}

}  // namespace

// Each field is passed as its own fallback, so the defaults live in PlayerOptions alone.
PlayerOptions readPlayerOptions(const vt::PreferencesStore& store) {
    Reader r(store);
    PlayerOptions o;
    o.musicVolume = r.number(OptionKeys::musicVolume, o.musicVolume, 0, 1);
    o.effectsVolume = r.number(OptionKeys::effectsVolume, o.effectsVolume, 0, 1);
    o.steeringSensitivity = r.number(OptionKeys::steeringSensitivity, o.steeringSensitivity, kMinSensitivity,
                                     kMaxSensitivity);
    o.tiltCentre.x = r.number(OptionKeys::tiltCentreX, o.tiltCentre.x, -kMaxTiltCentre, kMaxTiltCentre);
    o.tiltCentre.y = r.number(OptionKeys::tiltCentreY, o.tiltCentre.y, -kMaxTiltCentre, kMaxTiltCentre);
    o.tiltCentre.z = r.number(OptionKeys::tiltCentreZ, o.tiltCentre.z, -kMaxTiltCentre, kMaxTiltCentre);
    o.reduceMotion = r.flag(OptionKeys::reduceMotion, o.reduceMotion);
    o.language = r.language(OptionKeys::language);
    o.controlHints = r.flag(OptionKeys::controlHints, o.controlHints);
    r.report();
    return o;
}

// Values are stored as given; limits are enforced when they are next read.
void writePlayerOptions(vt::PreferencesStore& store, const PlayerOptions& o) {
    putFloat(store, OptionKeys::musicVolume, o.musicVolume);
    putFloat(store, OptionKeys::effectsVolume, o.effectsVolume);
    putFloat(store, OptionKeys::steeringSensitivity, o.steeringSensitivity);
    putFloat(store, OptionKeys::tiltCentreX, o.tiltCentre.x);
    putFloat(store, OptionKeys::tiltCentreY, o.tiltCentre.y);
    putFloat(store, OptionKeys::tiltCentreZ, o.tiltCentre.z);
    putFlag(store, OptionKeys::reduceMotion, o.reduceMotion);
    if (differs(store, OptionKeys::language, o.language)) store.setString(OptionKeys::language, o.language);
    putFlag(store, OptionKeys::controlHints, o.controlHints);
}

void applyPlayerOptions(vt::Engine& engine, const PlayerOptions& o, bool languageFixed) {
    State& s = state();
    auto& audio = engine.module<vt::AudioSystem>();
    audio.setChannelLevel(vt::AudioChannel::Music, o.musicVolume);
    audio.setChannelLevel(vt::AudioChannel::Effects, o.effectsVolume);
    engine.module<vt::Input>().setTiltAdjust(o.tiltAdjust());
    vt::setMotionReduced(o.reduceMotion);
    // Captured once, before the override below changes it. Captured later, a player's "Turkish"
    // would pass for the device's language and choosing "" could not undo it.
    if (!s.deviceLanguage) s.deviceLanguage = vt::deviceLanguageOverride();
    s.languageFixed = languageFixed;
    // A fixed language leaves the override alone, though the player's own choice is still recorded
    // in applied.
    if (!languageFixed)
        vt::setDeviceLanguageOverride(o.language.empty() ? *s.deviceLanguage : std::optional<std::string>(o.language));
    s.applied = o;
}

// Refers to the shared State, so a held reference changes with the next apply or reset.
const PlayerOptions& currentPlayerOptions() { return state().applied; }
bool languageFixedForRun() { return state().languageFixed; }

// The override is restored first because clearing State drops the saved one; the next apply then
// captures afresh. Audio levels and tilt stay as they are.
void resetPlayerOptions() {
    if (state().deviceLanguage) vt::setDeviceLanguageOverride(*state().deviceLanguage);
    state() = State{};
    vt::setMotionReduced(false);
}

}  // namespace velotrax::content
