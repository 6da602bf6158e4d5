#include "app/game_setup.h"

#include <cstdio>
#include <random>

#include "content/content.h"
#include "platform/prefs/preferences.h"
#include "platform/prefs/storage_location.h"
#include "platform/services/platform_services.h"

namespace velotrax::app {

std::unique_ptr<vt::SqlitePreferences> openStore(const Options& options, vt::SqlitePreferences::Access access) {
    return std::make_unique<vt::SqlitePreferences>(
        options.prefsFile ? std::filesystem::path(*options.prefsFile) : vt::defaultPreferencesPath(), access);
}

std::string fileOptionsProblem(const Options& options) {
    const std::filesystem::path prefs =
        options.prefsFile ? std::filesystem::path(*options.prefsFile) : vt::defaultPreferencesPath();
    if (!prefs.empty())
        if (std::string why = vt::preferencesFileProblem(prefs); !why.empty())
            return "preferences file '" + prefs.string() + "': " + why;
    if (options.screenshot)
        if (std::string why = vt::notARegularFile(*options.screenshot); !why.empty())
            return "screenshot '" + *options.screenshot + "': " + why;
    return {};
}

uint64_t chooseSeed(const Options& options) { return options.seed ? *options.seed : std::random_device{}(); }

void setUpGame(vt::Engine& engine, const Options& options, uint64_t seed, bool unattended) {
    engine.random().setSeed(seed);
    engine.module<vt::Preferences>().useStore(openStore(options));
    auto& services = engine.module<vt::PlatformServices>();
    vt::ServiceSettings settings = services.settings();
    settings.randomSeed = seed;
    if (unattended) settings.autoCloseSeconds = 1.0f;
    services.configure(settings);
    services.setDataDirectory(vt::defaultDataDirectory());
}

std::optional<std::string> loadFirstScene(vt::Engine& engine, const Options& options) {
    content::registerContent(engine);
    const std::string scene = options.scene.value_or(content::firstPlayableScene());
    if (!engine.scenes().find(scene)) {
        std::string known;
        for (const std::string& name : engine.scenes().names()) known += (known.empty() ? "" : ", ") + name;
        std::fprintf(stderr, "velotrax: unknown scene '%s' (scenes: %s)\n", scene.c_str(), known.c_str());
        return std::nullopt;
    }
    engine.loadSceneNow(scene);
    return scene;
}

}  // namespace velotrax::app
