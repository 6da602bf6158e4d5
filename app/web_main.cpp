// The page's game: the options come from the page's address (the page turns them into the
// command line's), the browser owns the frame loop.
//  - A run that ends itself (autoplay, or a --max-seconds cap) is the headless run, frame for
//    frame (1/60 s of game time per animation frame), drawn as it goes, with a fresh store unless
//    --prefs names one in the browser's storage; its JSON line goes to the console and the
//    page's title, so the same options give the same line as the headless game.
//  - Otherwise the game is played: real frame times, preferences in the browser's storage, and
//    the desktop window's pause keys and rule (pause_controls.h), the tab's leaving as its hiding.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/autopilot.h"
#include "app/focus_targets.h"
#include "app/game_setup.h"
#include "app/headless_game.h"
#include "app/options.h"
#include "app/pause_controls.h"
#include "content/ride_pause.h"
#include "platform/core/device.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/host/web/browser_preferences.h"
#include "platform/host/web/web_host.h"
#include "platform/input/input.h"
#include "platform/prefs/memory_preferences.h"
#include "platform/prefs/preferences.h"
#include "platform/services/platform_services.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_root.h"
#include "platform/ui/widget.h"
#include "ride/playerBIKEControl.h"
#include "ride/trafficCar.h"

namespace {

using namespace velotrax::app;

constexpr const char* kPlayStore = "player";

struct Page {
    Options options;
    std::unique_ptr<HeadlessRun> run;       // a run that ends itself
    std::unique_ptr<vt::Engine> played;     // or the game played
    std::unique_ptr<vt::WebHost> host;
    double last = 0;
    bool first = true;
    bool over = false;
};

Page* page = nullptr;

EM_JS(void, vt_page_started, (), { if (Module.onGameStarted) Module.onGameStarted(); });
// A bench's record of each frame's own work (the step and the drawing it asks of WebGL), in ms.
EM_JS(void, vt_page_frame_work, (double ms), { if (Module.frameWork) Module.frameWork.push(ms); });
EM_JS(void, vt_page_title, (const char* text), { document.title = UTF8ToString(text); });
EM_JS(void, vt_page_run_ended, (const char* line), {
    var text = UTF8ToString(line);
    document.title = text;
    if (Module.onRunEnded) Module.onRunEnded(text);
});

void showLine(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
    vt_page_run_ended(line.c_str());
}

void frame() {
    Page& p = *page;
    if (p.over) return;
    vt::WebHost& host = *p.host;
    if (host.hidden()) return;
    const double now = emscripten_get_now() / 1000.0;
    const bool resumed = host.takeResumed();
    float dt = p.first || resumed ? 1.0f / 60.0f : float(now - p.last);
    p.first = false;
    p.last = now;
    if (p.run) {
        // The headless run's own frame time, whatever the display's rate.
        dt = 1.0f / 60.0f;
        host.beginFrame(dt);
        if (p.run->step()) {
            p.over = true;
            showLine(p.run->resultLine());
            emscripten_cancel_main_loop();
        }
        return;
    }
    host.beginFrame(dt);
    p.played->step(dt);
    vt_page_frame_work(emscripten_get_now() - now * 1000.0);
    if (vt::quitRequested()) {
        p.over = true;
        emscripten_cancel_main_loop();
    }
}

void attachHost(vt::Engine& engine, const vt::WebHostSettings& settings) {
    page->host = vt::WebHost::open(engine, settings);
    if (!page->host) return;
    page->host->setPressFilter([&engine](vt::Vec2 p) {
        auto& s = engine.module<vt::PlatformServices>();
        return s.topOverlay() && s.pressOverlay(engine.module<vt::UiRoot>().screenToCanvas(p));
    });
    page->host->focusRing().addProvider([&engine](vt::FocusScreen& screen) { listFocusTargets(engine, screen); });
}

vt::Engine* pageEngine() { return !page ? nullptr : page->run ? &page->run->engine() : page->played.get(); }

}  // namespace

// Where the rider is (metres along axis 0 x across the road, 1 y, 2 z along it; not a number when
// no ride is on): for the page's tests, which steer by the device's motion and watch the bike.
extern "C" EMSCRIPTEN_KEEPALIVE double velotrax_bike(int axis) {
    vt::Engine* engine = pageEngine();
    const auto* bike = engine ? engine->findBehaviour<velotrax::playerBIKEControl>() : nullptr;
    if (!bike || axis < 0 || axis > 2) return __builtin_nan("");
    return double(bike->object().position()[axis]);
}

// The ride's moment (0 elsewhere, 1 riding, 2 paused, 3 ended; -1 before the game is up): for the
// page's tests, which leave the tab mid-ride and watch it stand paused.
extern "C" EMSCRIPTEN_KEEPALIVE int velotrax_ride_moment() {
    vt::Engine* engine = pageEngine();
    return engine ? int(velotrax::content::rideMoment(*engine)) : -1;
}

// Across the road, where the nearest car ahead of the rider is (not a number when none is): for
// the page's tests, which steer into traffic to end a ride as soon as a careless player does.
extern "C" EMSCRIPTEN_KEEPALIVE double velotrax_traffic_ahead() {
    vt::Engine* engine = pageEngine();
    const auto* bike = engine ? engine->findBehaviour<velotrax::playerBIKEControl>() : nullptr;
    if (!bike) return __builtin_nan("");
    const float z = bike->object().position().z;
    double x = __builtin_nan(""), nearest = 1e9;
    for (const auto& o : engine->objects()) {
        if (!o || o->parent() || o->isBeingDestroyed() || !o->activeInHierarchy() || !o->get<velotrax::trafficCar>()) continue;
        const vt::Vec3 p = o->position();
        if (p.z > z + 4 && p.z - z < nearest) {
            nearest = p.z - z;
            x = p.x;
        }
    }
    return x;
}

// The scene on screen ("" before the game is up): for the page's tests, which play it by taps
// and keys and follow where they lead.
extern "C" EMSCRIPTEN_KEEPALIVE const char* velotrax_scene() {
    static std::string name;
    vt::Engine* engine = pageEngine();
    name = engine ? engine->sceneName() : "";
    return name.c_str();
}

// A game-area point (origin at the area's bottom-left, y up) as CSS pixels from the canvas's
// top-left (axis 0 x, 1 y).
static double toPagePoint(vt::Vec2 point, int axis) {
    double cssW = 0, cssH = 0;
    int drawW = 0, drawH = 0;
    emscripten_get_element_css_size("#canvas", &cssW, &cssH);
    emscripten_get_canvas_element_size("#canvas", &drawW, &drawH);
    if (drawW <= 0 || drawH <= 0) return __builtin_nan("");
    const vt::GameArea& area = page->host->gameArea();
    if (axis == 0) return (area.x + double(point.x)) * cssW / drawW;
    return (drawH - (area.y + double(point.y))) * cssH / drawH;
}

// The name velotrax_tap_point looks for, written here by the tests.
extern "C" EMSCRIPTEN_KEEPALIVE char* velotrax_name_buffer() {
    static char name[64];
    return name;
}

// Where on the page (CSS pixels from the canvas's top-left; axis 0 x, 1 y) a person taps the
// button named in velotrax_name_buffer: a menu's 3D button where a pick ray finds it first, or an
// interface button shown; not a number when it is not on screen. For the page's tests.
extern "C" EMSCRIPTEN_KEEPALIVE double velotrax_tap_point(int axis) {
    vt::Engine* engine = pageEngine();
    if (!engine || !page->host || axis < 0 || axis > 1) return __builtin_nan("");
    const std::string name(velotrax_name_buffer());
    std::optional<vt::Vec2> point = buttonScreenPoint(*engine, name);
    if (!point) {
        vt::SceneObject* o = engine->findActive(name);
        vt::Widget* face = o ? o->get<vt::Widget>() : nullptr;
        if (face && o->get<vt::Button>()) point = engine->module<vt::UiRoot>().canvasToScreen(face->canvasRect().centre());
    }
    return point ? toPagePoint(*point, axis) : __builtin_nan("");
}

// 1 while a service's overlay (an advert, a dialog) is up and takes every press.
extern "C" EMSCRIPTEN_KEEPALIVE int velotrax_overlay_up() {
    vt::Engine* engine = pageEngine();
    return engine && engine->module<vt::PlatformServices>().topOverlay() ? 1 : 0;
}

// Where on the page the screen's way back is (an overlay's close control, a panel's back button),
// as the focus ring's Escape would press it; not a number when there is none. For the page's tests.
extern "C" EMSCRIPTEN_KEEPALIVE double velotrax_back_point(int axis) {
    vt::Engine* engine = pageEngine();
    if (!engine || !page->host || axis < 0 || axis > 1) return __builtin_nan("");
    vt::FocusScreen screen;
    listFocusTargets(*engine, screen);
    for (const vt::FocusTarget& t : screen.targets)
        if (t.back) return toPagePoint(t.rect.centre(), axis);
    return __builtin_nan("");
}

// The game area inside the canvas's drawing buffer (0 x, 1 y from the bottom, 2 width, 3 height):
// for the page's tests of the letterbox in either orientation.
extern "C" EMSCRIPTEN_KEEPALIVE int velotrax_game_area(int i) {
    if (!page || !page->host) return -1;
    const vt::GameArea& a = page->host->gameArea();
    const int parts[] = {a.x, a.y, a.width, a.height};
    return i >= 0 && i < 4 ? parts[i] : -1;
}

// 1 while the keys steer (the title shows the key hints), 0 while the device's tilt does.
extern "C" EMSCRIPTEN_KEEPALIVE int velotrax_steers_by_keys() {
    vt::Engine* engine = pageEngine();
    return engine ? int(engine->module<vt::Input>().steersByKeys()) : -1;
}

// Whether the focus ring is drawn (a key was used on a menu): for the page's tests.
extern "C" EMSCRIPTEN_KEEPALIVE int velotrax_focus_shown() {
    return page && page->host && page->host->focusRing().ring() ? 1 : 0;
}

int main(int argc, char** argv) {
    const ParseResult parsed = parseOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "velotrax: %s\n", parsed.error.c_str());
        vt_page_title(("velotrax: " + parsed.error).c_str());
        return 2;
    }
    // Diagnostics below a warning stay out of the console unless asked for, as on the desktop.
    if (!parsed.options.verbose) vt::setStderrLevel(vt::LogLevel::Warning);
    page = new Page;
    page->options = parsed.options;
    Options& options = page->options;
    const bool endsItself = options.autoplay || options.maxSeconds.has_value();
    // The file options are the desktop's: in the page --prefs names a store in the browser's storage.
    const std::optional<std::string> storeName = options.prefsFile;
    options.prefsFile.reset();

    vt::Engine* engine = nullptr;
    vt::WebHostSettings settings;
    if (endsItself) {
        // The reference screen, as the headless game has it; the page scales the canvas to fit.
        settings.fixedSize = {640, 1136};
        // Such runs are checks and demonstrations: the world at half the height (scaled up, the
        // interface still sharp) keeps a software rasteriser near the display's pace.
        settings.worldMaxHeight = 568;
        page->run = std::make_unique<HeadlessRun>(options);
        engine = &page->run->engine();
        if (storeName) engine->module<vt::Preferences>().useStore(std::make_unique<vt::BrowserPreferences>(*storeName));
        else engine->module<vt::Preferences>().useStore(std::make_unique<vt::MemoryPreferences>());
        attachHost(*engine, settings);
        if (!page->host) return 1;
        if (!page->run->load()) return 2;
    } else {
        chooseLanguage(options, /*systemByDefault=*/true);
        page->played = std::make_unique<vt::Engine>();
        engine = page->played.get();
        setUpGame(*engine, options, chooseSeed(options), /*unattended=*/false);
        engine->module<vt::Preferences>().useStore(std::make_unique<vt::BrowserPreferences>(storeName.value_or(kPlayStore)));
        attachHost(*engine, settings);
        if (!page->host) return 1;
        if (!loadFirstScene(*engine, options)) return 2;
        // After the input and interface modules, so it reads the keys once they have. The host
        // mutes a hidden page itself, whatever is on screen, so the module needs no sound switch.
        engine->module<vt::Input>();
        engine->module<vt::UiRoot>();
        auto& pauses = engine->module<PauseControls>();
        page->host->setVisibilityHandler([&pauses](vt::WindowChange change) { pauses.windowChanged(change); });
    }
    vt_page_started();
    emscripten_set_main_loop(frame, 0, false);
    return 0;
}
