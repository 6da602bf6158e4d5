#include "app/window_game.h"

#include <SDL2/SDL_image.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <system_error>

#include "app/autopilot.h"
#include "app/game_setup.h"
#include "content/content.h"
#include "content/ride_scene.h"
#include "content/ride_values.h"
#include "platform/core/device.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/host/display_check.h"
#include "platform/prefs/preferences.h"
#include "platform/prefs/sqlite_preferences.h"
#include "platform/prefs/storage_location.h"
#include "platform/render/render_world.h"
#include "platform/services/platform_services.h"
#include "platform/ui/ui_root.h"
#include "ride/GamePlayController.h"
#include "shell/MainManager.h"

namespace velotrax::app {
namespace {

// Game seconds after the crash before the run counts as over: the hand-over to the shell runs
// 2 s after it, and the end popup is up by then.
constexpr double kHandOverWait = 2.0 + 0.1;
// Real seconds past that for overlays to close themselves (unattended runs close them after 1 s).
constexpr double kOverlayWait = 4.0;

void chooseLanguage(const Options& options) {
    if (options.language) {
        vt::setDeviceLanguageOverride(*options.language);
        return;
    }
    const std::string system = vt::systemLanguage();
    if (system != "Unknown") vt::setDeviceLanguageOverride(system);
}

// Written beside the target and renamed over it, so a failed write leaves no half picture.
bool savePng(const vt::Image& image, const std::string& path) {
    if (image.empty()) {
        vt::logError("screenshot: the drawer has no picture to save");
        return false;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(image.rgba.data()), image.width,
                                                              image.height, 32, image.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        vt::logError("screenshot: ", SDL_GetError());
        return false;
    }
    const std::string partial = path + ".partial";
    const bool saved = IMG_SavePNG(surface, partial.c_str()) == 0;
    SDL_FreeSurface(surface);
    std::error_code ec;
    if (saved) std::filesystem::rename(partial, path, ec);
    if (!saved || ec) {
        vt::logError("screenshot: could not write '", path, "' (", saved ? ec.message() : IMG_GetError(), ")");
        std::filesystem::remove(partial, ec);
        return false;
    }
    return true;
}

class RunWatch {
public:
    explicit RunWatch(const Options& options) : options_(options) {}
    // True once the run is over: the hand-over wait after a crash (and any dialog or advert up
    // then has closed itself, so the last frame shows the end popup), or the cap.
    bool over(const vt::Time& time, bool overlayUp) {
        if (!crashed_ && GamePlayController::isGameEnded) {
            crashed_ = true;
            crashTime_ = time.gameTime;
            crashRealTime_ = time.unscaledTime;
        }
        const bool endsWithRun = options_.autoplay || options_.screenshot;
        if (endsWithRun && crashed_ && time.gameTime - crashTime_ >= kHandOverWait) {
            if (!overlayUp || time.unscaledTime - crashRealTime_ >= kHandOverWait + kOverlayWait) return true;
        }
        return options_.maxSeconds && time.unscaledTime >= *options_.maxSeconds;
    }
    bool crashed() const { return crashed_; }

private:
    const Options& options_;
    bool crashed_ = false;
    double crashTime_ = 0;
    double crashRealTime_ = 0;
};

}  // namespace

int runWindow(const Options& options, std::function<void(const vt::FrameReport&)> frameObserver) {
    if (!vt::displayAvailable(vt::DisplayEnvironment::fromProcess())) {
        std::fprintf(stderr, "velotrax: no display (DISPLAY and WAYLAND_DISPLAY are unset); run it with --headless\n");
        return 2;
    }
    chooseLanguage(options);
    const uint64_t seed = chooseSeed(options);

    vt::Engine engine;
    // A run that ends itself is unattended: nobody is there to close an advert or a dialog.
    setUpGame(engine, options, seed, /*unattended=*/options.autoplay || bool(options.screenshot));
    auto& services = engine.module<vt::PlatformServices>();

    vt::HostSettings hostSettings;
    hostSettings.gl = options.gl == GlChoice::Es ? vt::GlFlavour::Es30 : vt::GlFlavour::Desktop33;
    auto host = vt::DesktopHost::open(engine, hostSettings);
    if (!host) return 1;
    if (frameObserver) host->setFrameObserver(std::move(frameObserver));
    // A press on an advert or dialog belongs to it, not to the game under it.
    host->events().setPressFilter([&engine](vt::Vec2 p) {
        auto& s = engine.module<vt::PlatformServices>();
        return s.topOverlay() && s.pressOverlay(engine.module<vt::UiRoot>().screenToCanvas(p));
    });

    const std::optional<std::string> loaded = loadFirstScene(engine, options);
    if (!loaded) return 2;
    const std::string& scene = *loaded;

    // Every scene but the bare rides runs the shell's flow; the autopilot presses the title's start
    // button as a player would.
    const bool shellFlow = !content::isRideScene(scene);
    Autopilot pilot;
    RunWatch watch(options);
    long long frames = 0;
    bool shotFailed = false;
    host->run(
        [&] {
            if (!options.autoplay) return;
            if (shellFlow) pilot.pressStartWhenShown(engine);
            pilot.drive(engine);
        },
        [&] {
            ++frames;
            if (!watch.over(engine.time(), services.topOverlay() != nullptr)) return true;
            if (options.screenshot)
                shotFailed = !savePng(engine.module<vt::RenderWorld>().captureScreen(), *options.screenshot);
            return false;
        });

    const std::string shown = engine.sceneName().empty() ? scene : engine.sceneName();
    std::printf("{\"scene\":\"%s\",\"seed\":%llu,\"frames\":%lld,\"game_seconds\":%.3f,\"coins\":%d,\"score\":%lld,"
                "\"crashed\":%s}\n",
                shown.c_str(), static_cast<unsigned long long>(seed), frames, engine.time().gameTime,
                GamePlayController::collectedCoinsCounts, static_cast<long long>(MainManager::Instance().iScore),
                watch.crashed() ? "true" : "false");
    std::fflush(stdout);
    return shotFailed ? 1 : 0;
}

}  // namespace velotrax::app
