#include "app/headless_game.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "app/autopilot.h"
#include "app/game_flow.h"
#include "app/game_setup.h"
#include "content/content.h"
#include "content/ride_assets.h"
#include "content/ride_scene.h"
#include "content/ride_values.h"
#include "platform/core/device.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/prefs/preferences.h"
#include "platform/prefs/preferences_json.h"
#include "platform/prefs/sqlite_preferences.h"
#include "platform/prefs/storage_location.h"
#include "platform/services/platform_services.h"
#include "platform/ui/label.h"
#include "ride/GamePlayController.h"
#include "shell/MainManager.h"
#include "shell/PrefsKeys.h"

namespace velotrax::app {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
// A run nobody crashes still ends: the cap when --max-seconds is not given.
constexpr double kDefaultCapSeconds = 3600.0;

// The end popup is up: the shell's run is over and its score is on screen.
const vt::Label* endScoreShown(vt::Engine& engine) {
    if (engine.sceneName() != "Game" || !engine.findActive("Endpopup")) return nullptr;
    const vt::SceneObject* score = engine.findActive("Label - End Score");
    return score ? score->get<vt::Label>() : nullptr;
}

long long parseScore(const std::string& text, long long fallback) {
    char* end = nullptr;
    const long long v = std::strtoll(text.c_str(), &end, 10);
    if (text.empty() || end != text.c_str() + text.size()) {
        vt::logWarning("Headless game: the end popup's score '", text, "' is not a number; reporting ", fallback);
        return fallback;
    }
    return v;
}

std::string jsonString(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') out += '\\';
        if (static_cast<unsigned char>(c) < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            out += buf;
            continue;
        }
        out += c;
    }
    return out + "\"";
}

}  // namespace

int printPreferences(const Options& options) {
    // Only reads: a file that cannot be loaded is reported, never moved or replaced.
    auto store = openStore(options, vt::SqlitePreferences::Access::ReadOnly);
    if (!store->problem().empty()) {
        std::fprintf(stderr, "velotrax: cannot read the preferences file '%s': %s\n", store->path().c_str(),
                     store->problem().c_str());
        return 2;
    }
    std::printf("%s\n", vt::preferencesJson(*store).c_str());
    return 0;
}

HeadlessRun::HeadlessRun(const Options& options) : options_(options) {
    chooseLanguage(options, /*systemByDefault=*/false);
    seed_ = chooseSeed(options);
    vt::clearQuitRequest();
    engine_ = std::make_unique<vt::Engine>();
    // Nothing is heard: the sounds are made for their lengths, all the run reads from them.
    engine_->module<content::RideAssets>().setSoundsHeard(false);
    // Nobody is there to close an advert or a dialog in a headless run.
    setUpGame(*engine_, options, seed_, /*unattended=*/true);
}

HeadlessRun::~HeadlessRun() = default;

bool HeadlessRun::load() {
    const std::optional<std::string> loaded = loadFirstScene(*engine_, options_);
    if (!loaded) return false;
    scene_ = *loaded;
    // The shell's flow: the logo leads to "Game", whose start button is pressed on the title, and
    // the run ends when the end popup shows. The ride kit's: its menus lead to an environment. A
    // ride in an environment, however reached, ends on its end-of-run screen.
    flow_ = flowOf(scene_);
    pilot_ = std::make_unique<Autopilot>(seed_);
    cap_ = options_.maxSeconds.value_or(kDefaultCapSeconds);
    return true;
}

bool HeadlessRun::step(const std::function<void(vt::Engine&)>& beforeStep) {
    vt::Engine& engine = *engine_;
    if (flow_ == Flow::Shell) pilot_->pressStartWhenShown(engine);
    if (flow_ == Flow::RideKit) pilot_->playMenus(engine);
    if (options_.autoplay) pilot_->drive(engine);
    if (beforeStep) beforeStep(engine);
    engine.step(kFrame);
    ++frames_;
    const double now = engine.time().gameTime;
    end_.observe(engine);
    // Quit (the menus' button, the back key) ends the game after its frame, as in the window.
    if (vt::quitRequested()) return true;
    if (flow_ == Flow::Shell) {
        if ((endScore_ = endScoreShown(engine))) return true;
        // A shell run that never shows its popup still ends a little after the hand-over was due.
        if (end_.crashed() && now - end_.crashTime() >= kHandOverWait + 1.0) return true;
    } else if (end_.endScreenDone(engine)) {
        return true;
    }
    if (!end_.crashed() && now >= cap_) return true;
    // Paused for good (a dialog nobody closes): stop rather than spin.
    return engine.time().unscaledTime > cap_ + 600;
}

std::string HeadlessRun::resultLine() {
    vt::Engine& engine = *engine_;
    vt::PreferencesStore& store = engine.module<vt::Preferences>().store();
    const int coins = GamePlayController::collectedCoinsCounts;
    const long long managerScore = static_cast<long long>(MainManager::Instance().iScore);
    const long long score = endScore_ ? parseScore(endScore_->text, managerScore) : managerScore;
    const std::string shownScene = engine.sceneName().empty() ? scene_ : engine.sceneName();
    const std::string tail = rideKitFields(engine);
    const std::string scene = jsonString(shownScene);
    std::vector<char> line(512 + scene.size() + tail.size());
    std::snprintf(line.data(), line.size(),
                  "{\"scene\":%s,\"seed\":%llu,\"frames\":%lld,\"game_seconds\":%.3f,\"coins\":%d,\"score\":%lld,"
                  "\"distance\":%d,\"crashed\":%s,\"total_coin\":%d,\"high_score\":%d%s}",
                  scene.c_str(), static_cast<unsigned long long>(seed_), frames_, engine.time().gameTime, coins,
                  score, GamePlayController::distanceTravelled, end_.crashed() ? "true" : "false",
                  store.getInt(PrefsKeys::TOTAL_COIN), store.getInt(PrefsKeys::HIGHSCORE), tail.c_str());
    return line.data();
}

int runHeadless(const Options& options, const std::function<void(vt::Engine&)>& beforeStep) {
    HeadlessRun run(options);
    if (!run.load()) return 2;
    while (!run.step(beforeStep)) {
    }
    std::printf("%s\n", run.resultLine().c_str());
    std::fflush(stdout);
    return 0;
}

}  // namespace velotrax::app
