#pragma once
// What the headless game and the window game set up alike: the preferences file, the platform
// services, the content and the first scene.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/options.h"
#include "platform/core/engine.h"
#include "platform/prefs/preferences_lock.h"
#include "platform/prefs/sqlite_preferences.h"

namespace velotrax::app {

// The preferences file of --prefs, or the one in the user's data directory (empty with no home).
std::filesystem::path preferencesPath(const Options& options);

// The preferences file of preferencesPath().
std::unique_ptr<vt::SqlitePreferences> openStore(
    const Options& options, vt::SqlitePreferences::Access access = vt::SqlitePreferences::Access::ReadWrite);

// One line on why the files named on the command line must not be used (a preferences file that is
// no regular file or cannot be read, a screenshot path that is no regular file); empty when fine.
std::string fileOptionsProblem(const Options& options);

// Takes the lock that keeps a second game off the preferences file for the process's life.
// Empty when the game may go on (a lock that cannot be taken for a passing reason is logged);
// otherwise the one line to exit with.
std::string lockPreferences(const Options& options, std::unique_ptr<vt::PreferencesLock>& lock);

// Applies --language; without it, the system's language when `systemByDefault` (the window),
// else none (a headless run is the same everywhere). A name the game does not know is one warning
// and counts as not given.
void chooseLanguage(const Options& options, bool systemByDefault);

// The seed of --seed, or a fresh one (printed in the result line, so a run can be replayed).
uint64_t chooseSeed(const Options& options);

// Seeds the engine, installs the preferences file, applies the player's options from it and
// configures the services. An unattended
// run has adverts and dialogs close themselves after a second.
void setUpGame(vt::Engine& engine, const Options& options, uint64_t seed, bool unattended);

// Registers the content and builds the first scene (--scene, or the game's first). An unknown
// name prints one line and gives nothing: the caller exits with status 2.
std::optional<std::string> loadFirstScene(vt::Engine& engine, const Options& options);

}  // namespace velotrax::app
