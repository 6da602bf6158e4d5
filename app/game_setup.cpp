/*
 * Turns the options into the game's preferences, language, seed, services and first scene. The
 * file check, the lock and the store all take their path from preferencesPath, so they agree on
 * one file. The steps that can fail hand back a message or an empty result and leave it to the
 * caller to stop. setUpGame belongs before loadFirstScene, so that the scene starts with the
 * chosen seed, store and player options.
 */
#include "app/game_setup.h"

#include <cstdio>
#include <random>

#include "content/content.h"
#include "content/player_options.h"
#include "platform/core/device.h"
#include "platform/core/log.h"
#include "platform/host/system_language.h"
#include "platform/prefs/preferences.h"
#include "platform/prefs/storage_location.h"
#include "platform/services/platform_services.h"

namespace velotrax::app {

std::filesystem::path preferencesPath(const Options& options) {
    return options.prefsFile ? std::filesystem::path(*options.prefsFile) : vt::defaultPreferencesPath();
}

std::unique_ptr<vt::SqlitePreferences> openStore(const Options& options, vt::SqlitePreferences::Access access) {
    return std::make_unique<vt::SqlitePreferences>(preferencesPath(options), access);
}

// An empty string means no problem was found. The preferences file is looked at first, so with
// both files at fault only that one is reported.
std::string fileOptionsProblem(const Options& options) {
    const std::filesystem::path prefs = preferencesPath(options);
    if (!prefs.empty())
        if (std::string why = vt::preferencesFileProblem(prefs); !why.empty())
            return "preferences file '" + prefs.string() + "': " + why;
    if (options.screenshot)
        if (std::string why = vt::notARegularFile(*options.screenshot); !why.empty())
            return "screenshot '" + *options.screenshot + "': " + why;
    return {};
}

// The lock goes out through the parameter because it has to outlive this call; it is filled in for
// every state, refusals included.
std::string lockPreferences(const Options& options, std::unique_ptr<vt::PreferencesLock>& lock) {
    const std::filesystem::path prefs = preferencesPath(options);
    lock = std::make_unique<vt::PreferencesLock>(prefs);
    switch (lock->state()) {
    case vt::PreferencesLock::State::Busy:
        return "preferences file '" + prefs.string() +
               "': another copy of the game is using it; close that one first, or give this one another file with --prefs";
    case vt::PreferencesLock::State::Refused:
        return "preferences lock '" + lock->lockFile().string() + "': " + lock->reason();
    case vt::PreferencesLock::State::Unavailable:
        vt::logWarning("preferences: cannot lock ", lock->lockFile().string(), " (", lock->reason(),
                       "); another copy of the game could use the same file meanwhile");
        // An unavailable lock is no reason to stop, so the answer is the same empty string as for
        // success: an empty result doesn't prove that the lock is held.
        return {};
    default:
        return {};
    }
}

void chooseLanguage(const Options& options, bool systemByDefault) {
    if (options.language && vt::isLanguageName(*options.language)) {
        vt::setDeviceLanguageOverride(*options.language);
        return;
    }
    // A name that isn't a known language is warned about and then treated as if none had been
    // given.
    if (options.language)
        vt::logWarning("language: no language called '", *options.language, "' (English, Japanese or Turkish); using ",
                       systemByDefault ? "the system's" : "the default");
    if (!systemByDefault) return;
    const std::string system = vt::systemLanguage();
    // When the system's language can't be told, no override is set and the device keeps its
    // default.
    if (system != "Unknown") vt::setDeviceLanguageOverride(system);
}

// A given seed is used as it is, 0 included; a drawn one is a single unsigned int widened to 64
// bits.
uint64_t chooseSeed(const Options& options) { return options.seed ? *options.seed : std::random_device{}(); }

void setUpGame(vt::Engine& engine, const Options& options, uint64_t seed, bool unattended) {
    engine.random().setSeed(seed);
    // The store has to be in place before the player's options are read, since they are read from
    // it.
    engine.module<vt::Preferences>().useStore(openStore(options));
    // The player's options hold for every run, headless too; --language still wins for this one.
    const bool languageFixed = options.language && vt::isLanguageName(*options.language);
    content::applyPlayerOptions(engine, content::readPlayerOptions(engine.module<vt::Preferences>().store()),
                                languageFixed);
    auto& services = engine.module<vt::PlatformServices>();
    // The settings are copied, changed and handed back whole, so those not touched here keep their
    // values.
    vt::ServiceSettings settings = services.settings();
    // The services draw from the run's own seed, so that repeating a seed repeats their choices
    // too.
    settings.randomSeed = seed;
    // With nobody there to close an overlay, it has to close by itself.
    if (unattended) settings.autoCloseSeconds = 1.0f;
    services.configure(settings);
    services.setDataDirectory(vt::defaultDataDirectory());
}

std::optional<std::string> loadFirstScene(vt::Engine& engine, const Options& options) {
    // The scenes must be registered before the look-up below, which would otherwise not find them.
    content::registerContent(engine);
    const std::string scene = options.scene.value_or(content::firstPlayableScene());
    if (!engine.scenes().find(scene)) {
        std::string known;
        for (const std::string& name : engine.scenes().names()) known += (known.empty() ? "" : ", ") + name;
        std::fprintf(stderr, "velotrax: unknown scene '%s' (scenes: %s)\n", scene.c_str(), known.c_str());
        // Nothing has been loaded at this point; the message has listed the names that would have
        // worked.
        return std::nullopt;
    }
    engine.loadSceneNow(scene);
    // The name goes back to the caller because, without a scene option, it was chosen here.
    return scene;
}

}  // namespace velotrax::app
