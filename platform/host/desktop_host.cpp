/*
 * Brings up SDL, a window, the event pump, the renderer and optional sound around an engine, then
 * drives that engine in real time. open() works through the stages in order and undoes what has
 * started when a needed one fails. The constructor gives the renderer to the engine's RenderWorld
 * and keeps a plain pointer to it. run() then repeats pump, step and swap until something asks it
 * to stop, and the destructor takes the installed parts back before it closes the window and SDL.
 */
#include "platform/host/desktop_host.h"

#include <SDL2/SDL.h>

#include <chrono>

#include "platform/audio/audio_system.h"
#include "platform/core/device.h"
#include "platform/core/log.h"
#include "platform/host/display_check.h"
#include "platform/host/sdl_audio_output.h"
#include "platform/render/gl/gl_renderer.h"
#include "platform/render/render_world.h"
#include "platform/services/platform_services.h"

namespace vt {
namespace {
using Clock = std::chrono::steady_clock;
double secondsBetween(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}
}  // namespace

namespace {
// Kept outside the host because a failed open() has no object to return; open() empties it first,
// so the text belongs to the latest attempt.
std::string& displayFailureText() {
    static std::string text;
    return text;
}
}  // namespace

const std::string& DesktopHost::displayFailure() { return displayFailureText(); }

std::unique_ptr<DesktopHost> DesktopHost::open(Engine& engine, const HostSettings& settings) {
    displayFailureText().clear();
    const DisplayEnvironment env = DisplayEnvironment::fromProcess();
    // SDL picks its video driver inside SDL_Init, so the hint must come before it.
    if (const std::string drivers = videoDriversFor(env); !drivers.empty()) SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        // What SDL did start (its events, its D-Bus link) goes again before the error is told.
        const std::string error = SDL_GetError();
        SDL_Quit();
        // Put back for the SDL_GetError calls below; the %s keeps a percent sign in the text from
        // being read as a format.
        SDL_SetError("%s", error.c_str());
        if (env.videoDriver.empty()) {
            const std::string named = !env.display.empty() ? "'" + env.display + "'" : "'" + env.waylandDisplay + "'";
            displayFailureText() = "cannot open the display " + named + " (" + SDL_GetError() + ")";
        } else {
            logError("window: SDL could not start its video (", SDL_GetError(), ")");
        }
        return nullptr;
    }
    // Pads and sensors are extras: a machine without them still plays.
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
    SDL_InitSubSystem(SDL_INIT_SENSOR);
    const WindowOpening opening =
        placeWindow(settings.remembered, settings.windowSize, DesktopWindow::usableDisplayBounds());
    // worldMaxHeight also decides whether the window gets a depth buffer: at 960, an opening 1000
    // tall has none.
    auto window = DesktopWindow::open(settings.title, settings.gl, opening, settings.worldMaxHeight);
    if (!window) {
        SDL_Quit();
        return nullptr;
    }
    // From here the host's destructor closes the window and SDL, so the failure path below only
    // returns.
    auto host = std::unique_ptr<DesktopHost>(new DesktopHost(engine, std::move(window), settings.worldMaxHeight));
    if (!host->renderer_->ready()) {
        logError("window: the OpenGL drawer could not start");
        return nullptr;
    }
    if (settings.sound) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            logWarning("sound: SDL could not start its audio (", SDL_GetError(), "); the game runs silent");
        } else if (auto out = SdlAudioOutput::open()) {
            // Taken before the move gives the output away; without a device audio_ stays null,
            // which the mute and pause code tests for.
            host->audio_ = out.get();
            engine.module<AudioSystem>().setOutput(std::move(out));
        }
    }
    engine.module<PlatformServices>().shareSheet().setClipboardHook([](const std::string& text) {
        if (SDL_SetClipboardText(text.c_str()) != 0) logWarning("share: clipboard refused the text (", SDL_GetError(), ")");
    });
    setUrlOpener([](std::string_view address) { return SDL_OpenURL(std::string(address).c_str()) == 0; });
    // SDL keeps the screen awake by default; a game that asks for nothing leaves the system's
    // screen saver to it, as any other program does.
    SDL_EnableScreenSaver();
    setScreenSleepHandler([](int seconds) {
        if (seconds == kScreenNeverSleeps) SDL_DisableScreenSaver();
        else SDL_EnableScreenSaver();
    });
    return host;
}

// The pump is built on the window, and applyGameArea() uses renderer_, so the order of these steps
// matters. The outline callback captures this and is held by the renderer, so the renderer must
// not outlive the host.
DesktopHost::DesktopHost(Engine& engine, std::unique_ptr<DesktopWindow> window, int worldMaxHeight)
    : engine_(engine), window_(std::move(window)) {
    events_ = std::make_unique<EventPump>(engine_.module<Input>(), *window_, &focus_);
    GlRendererSettings drawing;
    // Shader headers must match the context really made, so this asks the window and not the
    // settings.
    if (window_->flavour() == GlFlavour::Es30) drawing.glslVersion = "#version 300 es";
    drawing.worldMaxHeight = worldMaxHeight;
    auto renderer = std::make_unique<GlRenderer>(std::move(drawing));
    renderer_ = renderer.get();
    renderer_->setFocusOutline([this]() -> std::optional<GlRenderer::Outline> {
        const std::optional<FocusRect> r = focus_.ring();
        if (!r) return std::nullopt;
        return GlRenderer::Outline{r->min, r->max};
    });
    engine_.module<RenderWorld>().setBackend(std::move(renderer));
    applyGameArea();
}

DesktopHost::~DesktopHost() {
    // The drawer's GL objects and the sound device must go while the context and SDL are alive.
    if (renderer_) engine_.module<RenderWorld>().setBackend(nullptr);
    if (audio_) engine_.module<AudioSystem>().setOutput(nullptr);
    if (auto* services = engine_.findModule<PlatformServices>()) services->shareSheet().setClipboardHook(nullptr);
    setUrlOpener(nullptr);
    setScreenSleepHandler(nullptr);
    // Reset by hand: left to the members' own destruction, the window would go only after SDL_Quit
    // had run.
    events_.reset();
    window_.reset();
    SDL_Quit();
}

void DesktopHost::setSoundMuted(bool muted) {
    if (audio_) audio_->setMuted(muted);
}

bool DesktopHost::soundMuted() const { return audio_ && audio_->muted(); }

void DesktopHost::applyGameArea() {
    const PixelSize drawable = window_->drawableSize();
    if (!refitGameArea(drawable, drawable_, area_)) return;
    renderer_->setTarget(drawable.width, drawable.height, area_.x, area_.y, area_.width, area_.height);
    engine_.module<RenderWorld>().setScreenSize(area_.width, area_.height);
}

// Gives each event to the usual pump, so a quit still counts while the window is away. If the wait
// itself fails the loop ends with true and run() carries on; either way the sound resumes.
bool DesktopHost::waitWhileMinimised() {
    if (audio_) audio_->setPaused(true);
    bool keepGoing = true;
    SDL_Event event;
    while (window_->minimised()) {
        if (!SDL_WaitEvent(&event)) break;
        PumpResult r;
        events_->handle(event, r);
        if (r.quit || quitRequested()) {
            keepGoing = false;
            break;
        }
    }
    if (audio_) audio_->setPaused(false);
    return keepGoing;
}

void DesktopHost::run(const std::function<void()>& beforeStep, const std::function<bool()>& afterStep) {
    const Clock::time_point opened = Clock::now();
    Clock::time_point last = opened;
    bool first = true;
    long long index = 0;
    while (true) {
        const Clock::time_point start = Clock::now();
        const PumpResult r = events_->pump();
        if (r.quit || quitRequested()) break;
        if (r.minimised || window_->minimised()) {
            if (!waitWhileMinimised()) break;
            first = true;  // the time away is not game time
            continue;
        }
        // The first pass, and the first after a minimise, has no earlier frame to measure from and
        // takes one display frame, 1/60 s at 60 Hz. Otherwise dt runs from start to start, swap
        // and wait included: starts at 10.000 and 10.020 s give 0.020.
        const float dt = first ? 1.0f / float(window_->refreshRate()) : float(secondsBetween(last, start));
        first = false;
        last = start;

        // Comes before beforeStep and the step so that both work with the size this frame is drawn
        // at.
        applyGameArea();
        events_->advanceTilt(dt);
        if (beforeStep) beforeStep();
        engine_.step(dt);
        // A false answer takes effect only after the swap and the observer, so the last frame is
        // still shown and reported.
        const bool keepGoing = !afterStep || afterStep();
        const Clock::time_point drawn = Clock::now();
        window_->swap();
        const Clock::time_point shown = Clock::now();
        // With start at 0, drawn at 8 ms and shown at 10 ms, the report has 0.010 s of work, 0.002
        // s of it in the swap.
        if (observer_)
            observer_({secondsBetween(start, shown), secondsBetween(drawn, shown), secondsBetween(opened, shown), index});
        ++index;
        if (!keepGoing || quitRequested()) break;
        window_->waitForNextFrame();
    }
}

// Takes the first of the user's preferred locales that languageForLocale() knows; language en with
// country GB is looked up as en_GB. The list ends at an entry with a null language, and a null
// list gives Unknown.
std::string systemLanguage() {
    SDL_Locale* locales = SDL_GetPreferredLocales();
    std::string language = "Unknown";
    for (SDL_Locale* l = locales; l && l->language; ++l) {
        std::string tag = l->language;
        if (l->country) tag += std::string("_") + l->country;
        language = languageForLocale(tag);
        if (language != "Unknown") break;
    }
    SDL_free(locales);
    return language;
}

}  // namespace vt
