#include "app/window_game.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <system_error>

#include "app/autopilot.h"
#include "app/focus_targets.h"
#include "app/game_flow.h"
#include "app/game_setup.h"
#include "app/options_screen.h"
#include "app/pause_controls.h"
#include "app/window_memory.h"
#include "content/content.h"
#include "content/game_icon.h"
#include "content/ride_assets.h"
#include "content/ride_scene.h"
#include "content/ride_values.h"
#include "platform/core/device.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/host/display_check.h"
#include "platform/input/input.h"
#include "platform/prefs/preferences.h"
#include "platform/prefs/sqlite_preferences.h"
#include "platform/prefs/storage_location.h"
#include "platform/render/render_world.h"
#include "platform/services/platform_services.h"
#include "platform/services/png_image.h"
#include "platform/ui/ui_root.h"
#include "ride/GamePlayController.h"
#include "shell/MainManager.h"

namespace velotrax::app {
namespace {

// Real seconds past that for overlays to close themselves (unattended runs close them after 1 s).
constexpr double kOverlayWait = 4.0;

// Written beside the target and renamed over it, so a failed write leaves no half picture.
bool savePng(const vt::Image& image, const std::string& path) {
    if (image.empty()) {
        vt::logError("screenshot: the drawer has no picture to save");
        return false;
    }
    // Only a regular file is ever renamed over: a device or a FIFO at the path is left alone.
    if (std::string why = vt::notARegularFile(path); !why.empty()) {
        vt::logError("screenshot: will not write '", path, "' (", why, ")");
        return false;
    }
    if (std::string why; !vt::writePngFile(path, {image.width, image.height, image.rgba}, &why)) {
        vt::logError("screenshot: could not write '", path, "' (", why, ")");
        return false;
    }
    return true;
}

class RunWatch {
public:
    RunWatch(const Options& options, Flow flow, bool again) : options_(options), flow_(flow), again_(again) {}
    // True once the run is over: in the shell's flow the hand-over wait after a crash, in an
    // environment its end-of-run screen with the buttons in (and any dialog or advert up then has
    // closed itself, so the last frame shows the end of the run); or the cap.
    bool over(vt::Engine& engine, bool overlayUp) {
        const vt::Time& time = engine.time();
        end_.observe(engine);
        if (end_.crashed() && crashRealTime_ < 0) crashRealTime_ = time.unscaledTime;
        const bool endsWithRun = (options_.autoplay || options_.screenshot) && !again_;
        const bool ended = flow_ == Flow::Shell ? end_.crashed() && time.gameTime - end_.crashTime() >= kHandOverWait
                                                : end_.endScreenDone(engine);
        if (endsWithRun && ended) {
            const double screenTime = kHandOverWait + (flow_ == Flow::Shell ? 0.0 : kEndScreenWait);
            if (!overlayUp || time.unscaledTime - crashRealTime_ >= screenTime + kOverlayWait) return true;
        }
        return options_.maxSeconds && time.unscaledTime >= *options_.maxSeconds;
    }
    bool crashed() const { return end_.crashed(); }

private:
    const Options& options_;
    Flow flow_;
    bool again_;
    RunEnd end_;
    double crashRealTime_ = -1;
};

}  // namespace

int runWindow(const Options& options, WindowRun extras) {
    if (!vt::displayAvailable(vt::DisplayEnvironment::fromProcess())) {
        std::fprintf(stderr, "velotrax: no display (DISPLAY and WAYLAND_DISPLAY are unset); run it with --headless\n");
        return 2;
    }
#ifdef __GLIBC__
    // A fixed threshold: blocks this large get their own mappings, so a big picture or wave freed
    // after a load goes back to the system. Left to itself the allocator raises the threshold to
    // the largest block freed so far and keeps such blocks in its heap for good.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
    chooseLanguage(options, /*systemByDefault=*/true);
    const uint64_t seed = chooseSeed(options);

    vt::Engine engine;
    // A run that ends itself is unattended: nobody is there to close an advert or a dialog.
    const bool unattended = options.autoplay || bool(options.screenshot);
    setUpGame(engine, options, seed, unattended);
    auto& services = engine.module<vt::PlatformServices>();
    // Made while the window opens and the logo shows, so the load that needs them waits for nothing.
    engine.module<content::RideAssets>().beginSoundsAside();

    vt::HostSettings hostSettings;
    hostSettings.gl = options.gl == GlChoice::Es ? vt::GlFlavour::Es30 : vt::GlFlavour::Desktop33;
    if (options.windowSize) hostSettings.windowSize = {options.windowSize->first, options.windowSize->second};
    if (options.worldResolution) hostSettings.worldMaxHeight = *options.worldResolution;
    vt::PreferencesStore& prefs = engine.module<vt::Preferences>().store();
    hostSettings.remembered = rememberedWindow(prefs);
    auto host = vt::DesktopHost::open(engine, hostSettings);
    if (!host && !vt::DesktopHost::displayFailure().empty()) {
        std::fprintf(stderr, "velotrax: %s; run it with --headless, or name a display that is running\n",
                     vt::DesktopHost::displayFailure().c_str());
        return 2;
    }
    if (!host) return 1;
    host->window().setIcon(content::paintGameIcon(64));
    if (extras.frameObserver) host->setFrameObserver(std::move(extras.frameObserver));
    if (extras.hostOpened) extras.hostOpened(*host);
    // A press on an advert or dialog belongs to it, not to the game under it.
    host->events().setPressFilter([&engine](vt::Vec2 p) {
        auto& s = engine.module<vt::PlatformServices>();
        return s.topOverlay() && s.pressOverlay(engine.module<vt::UiRoot>().screenToCanvas(p));
    });

    host->focusRing().addProvider([&engine](vt::FocusScreen& screen) { listFocusTargets(engine, screen); });

    const std::optional<std::string> loaded = loadFirstScene(engine, options);
    if (!loaded) return 2;
    const std::string& scene = *loaded;

    // After the input and interface modules, so it reads the keys once they have.
    engine.module<vt::Input>();
    engine.module<vt::UiRoot>();
    auto& pauses = engine.module<PauseControls>();
    // A run that plays itself has nobody to press resume: another window taking the focus (a
    // second test, the desktop during a measurement) must not stop it.
    if (!unattended) {
        pauses.setSoundSwitch([&host](bool muted) { host->setSoundMuted(muted); });
        host->setFocusHandler([&pauses](vt::WindowChange change) { pauses.windowChanged(change); });
    }

    // The shell's flow: the autopilot presses the title's start button as a player would. The ride
    // kit's: it taps its way through the menus to an environment.
    const Flow flow = flowOf(scene);
    const bool again = extras.againAfterEnd && flow == Flow::RideKit;
    Autopilot pilot(seed, again ? MenuRoute::Again : extras.menuRoute);
    RunWatch watch(options, flow, again);
    OptionsScreen optionsScreen(engine);
    long long frames = 0;
    bool shotFailed = false;
    host->run(
        [&] {
            optionsScreen.beforeStep();
            if (options.autoplay) {
                if (flow == Flow::Shell) pilot.pressStartWhenShown(engine);
                if (flow == Flow::RideKit) pilot.playMenus(engine);
                pilot.drive(engine);
            }
            if (extras.beforeStep) extras.beforeStep(engine);
        },
        [&] {
            ++frames;
            if (extras.afterStep) extras.afterStep(engine);
            if (!watch.over(engine, services.topOverlay() != nullptr)) return true;
            if (options.screenshot)
                shotFailed = !savePng(engine.module<vt::RenderWorld>().captureScreen(), *options.screenshot);
            return false;
        });

    // A size given on the command line is for this run: the remembered one stays for the next.
    vt::WindowPlacement placement = host->window().placement();
    if (options.windowSize && hostSettings.remembered) {
        placement.windowed.width = hostSettings.remembered->windowed.width;
        placement.windowed.height = hostSettings.remembered->windowed.height;
    }
    rememberWindow(prefs, placement);
    host->setFocusHandler(nullptr);
    pauses.setSoundSwitch(nullptr);  // it reaches into the host, which goes first

    const std::string shown = engine.sceneName().empty() ? scene : engine.sceneName();
    std::printf("{\"scene\":\"%s\",\"seed\":%llu,\"frames\":%lld,\"game_seconds\":%.3f,\"coins\":%d,\"score\":%lld,"
                "\"crashed\":%s%s}\n",
                shown.c_str(), static_cast<unsigned long long>(seed), frames, engine.time().gameTime,
                GamePlayController::collectedCoinsCounts, static_cast<long long>(MainManager::Instance().iScore),
                watch.crashed() ? "true" : "false", rideKitFields(engine).c_str());
    std::fflush(stdout);
    return shotFailed ? 1 : 0;
}

}  // namespace velotrax::app
