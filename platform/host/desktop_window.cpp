/*
 * Creates an SDL window with an OpenGL context, answers questions about its size and state, and
 * paces its frames. open() tries the wanted flavour and then the other, and accepts a context only
 * after reading back what the driver gave. The constructor asks for vsync and notes the refresh
 * rate, and waitForNextFrame() uses both to decide whether it has to sleep. The windowed rectangle
 * is refreshed only while the window is in its normal state, so it survives full screen, and
 * placement() can report it.
 */
#include "platform/host/desktop_window.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <optional>
#include <thread>

#include "platform/core/log.h"

namespace vt {
namespace {

// Must run before the window is created, since SDL chooses the window's pixel format from these
// attributes. The reset clears what an earlier try had set.
void askFor(GlFlavour flavour, bool depth) {
    SDL_GL_ResetAttributes();
    const bool es = flavour == GlFlavour::Es30;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, depth ? 24 : 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
}

const char* describe(GlFlavour flavour) {
    return flavour == GlFlavour::Es30 ? "OpenGL ES 3.0" : "OpenGL 3.3 core";
}

// The flavour of the current context, read back: a driver may hand out an older version than
// asked for, and the drawer's shader header has to match what it really got.
std::optional<GlFlavour> currentFlavour() {
    // epoxy gives ten times the major version plus the minor, so 3.3 is 33. A desktop 4.6 context
    // (46) passes as Desktop33, while desktop 3.2 (32) or ES 2.0 (20) gives nothing and open()
    // moves on. A context must be current.
    const int version = epoxy_gl_version();
    if (epoxy_is_desktop_gl()) {
        if (version >= 33) return GlFlavour::Desktop33;
    } else if (version >= 30) {
        return GlFlavour::Es30;
    }
    return std::nullopt;
}

std::string currentGlVersion() {
    const auto* text = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    return text ? text : "no version string";
}

// Display 0 only; {0, 0} when SDL cannot tell.
PixelSize usableBounds() {
    SDL_Rect r{};
    if (SDL_GetDisplayUsableBounds(0, &r) != 0) return {};
    return {r.w, r.h};
}

}  // namespace

// Displays that fail or report an empty area are left out, so an index in the result need not be
// SDL's display index. A negative count from SDL gives an empty list.
std::vector<PixelRect> DesktopWindow::usableDisplayBounds() {
    std::vector<PixelRect> bounds;
    const int displays = SDL_GetNumVideoDisplays();
    for (int i = 0; i < displays; ++i) {
        SDL_Rect r{};
        if (SDL_GetDisplayUsableBounds(i, &r) == 0 && r.w > 0 && r.h > 0) bounds.push_back({r.x, r.y, r.w, r.h});
    }
    return bounds;
}

// Both sides of the asked size must be positive; otherwise the whole size is chosen from display
// 0.
std::unique_ptr<DesktopWindow> DesktopWindow::open(const std::string& title, GlFlavour first, PixelSize asked,
                                                   int depthUpToHeight) {
    WindowOpening opening;
    opening.size = asked.width > 0 && asked.height > 0 ? asked : chooseWindowSize(usableBounds());
    return open(title, first, opening, depthUpToHeight);
}

std::unique_ptr<DesktopWindow> DesktopWindow::open(const std::string& title, GlFlavour first,
                                                   const WindowOpening& opening, int depthUpToHeight) {
    const PixelSize size = opening.size.width > 0 && opening.size.height > 0 ? opening.size
                                                                             : chooseWindowSize(usableBounds());
    // With a limit of 960, a window 960 tall gets a depth buffer and one 961 tall does not; a
    // limit of 0 or less asks for one at any height.
    const bool depth = depthUpToHeight <= 0 || size.height <= depthUpToHeight;
    const int x = opening.position ? opening.position->x : int(SDL_WINDOWPOS_CENTERED);
    const int y = opening.position ? opening.position->y : int(SDL_WINDOWPOS_CENTERED);
    const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                         (opening.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    const GlFlavour second = first == GlFlavour::Es30 ? GlFlavour::Desktop33 : GlFlavour::Es30;
    std::string failure, firstFailure;
    for (GlFlavour flavour : {first, second}) {
        // Saved before the second try can overwrite it, so the warning below can say why the first
        // flavour failed.
        if (flavour == second) firstFailure = failure;
        askFor(flavour, depth);
        // Each try makes a new window, because the pixel format is fixed when the window is
        // created.
        SDL_Window* window = SDL_CreateWindow(title.c_str(), x, y, size.width, size.height, flags);
        if (!window) {
            failure = SDL_GetError();
            continue;
        }
        SDL_GLContext context = SDL_GL_CreateContext(window);
        if (!context) {
            failure = SDL_GetError();
            SDL_DestroyWindow(window);
            continue;
        }
        // Read while the context is still current, as the failure text below needs it after the
        // context is deleted.
        const std::string version = currentGlVersion();
        const std::optional<GlFlavour> flavourMade = currentFlavour();
        if (!flavourMade) {
            failure = "the driver gave " + version;
            SDL_GL_DeleteContext(context);
            SDL_DestroyWindow(window);
            continue;
        }
        if (flavour == second)
            logWarning("window: ", describe(first), " could not be made (", firstFailure, "); using ", describe(second));
        auto made = std::unique_ptr<DesktopWindow>(new DesktopWindow(window, context, *flavourMade, version));
        // Opened full screen, the rectangle to come back to is the one it would have had.
        PixelRect& r = made->windowed_;
        // Without a given position x and y hold SDL's centring marker, not coordinates, so the
        // centre is worked out below. A 540 x 960 window on usable bounds of 1920 x 1040 at 0, 0
        // lands at 690, 40.
        r = {x, y, size.width, size.height};
        if (!opening.position) {
            SDL_Rect d{};
            SDL_GetDisplayUsableBounds(0, &d);
            r.x = d.x + (d.w - size.width) / 2;
            r.y = d.y + (d.h - size.height) / 2;
        }
        // Replaces the computed rectangle with the real one, unless the window opened full screen,
        // minimised or maximised.
        made->noteGeometryChanged();
        return made;
    }
    logError("window: could not open an OpenGL 3.3 or ES 3.0 window (", failure, ")");
    return nullptr;
}

// The swap interval applies to the current context, which open() has just made. A display that
// reports no rate leaves refreshRate_ at 60, so it stays above zero for the division in
// waitForNextFrame().
DesktopWindow::DesktopWindow(SDL_Window* window, SDL_GLContext context, GlFlavour flavour, std::string glVersion)
    : window_(window), context_(context), flavour_(flavour), glVersion_(std::move(glVersion)) {
    SDL_SetWindowMinimumSize(window_, 180, 320);
    vsync_ = SDL_GL_SetSwapInterval(1) == 0;
    SDL_DisplayMode mode{};
    if (SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(window_), &mode) == 0 && mode.refresh_rate > 0)
        refreshRate_ = mode.refresh_rate;
    const std::string gl = std::string(describe(flavour_)) + " (" + glVersion_ + ")";
    if (vsync_)
        logInfo("window: ", gl, ", vsync");
    else
        logInfo("window: ", gl, ", no vsync: frames held to ", refreshRate_, " Hz");
}

DesktopWindow::~DesktopWindow() {
    SDL_GL_DeleteContext(context_);
    SDL_DestroyWindow(window_);
}

PixelSize DesktopWindow::windowSize() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return {w, h};
}

// Differs from windowSize() on a scaled display: at a scale of 2, a 540 x 960 window has 1080 x
// 1920 pixels.
PixelSize DesktopWindow::drawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return {w, h};
}

Vec2 DesktopWindow::toGamePoint(Vec2 windowPoint) const {
    const PixelSize drawable = drawableSize();
    return windowToGamePoint(windowPoint, windowSize(), drawable, fitGameArea(drawable));
}

// SDL's desktop full-screen flag contains this bit, so the test covers both kinds of full screen.
bool DesktopWindow::fullscreen() const {
    return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
}

WindowPlacement DesktopWindow::placement() const {
    WindowPlacement p;
    p.fullscreen = fullscreen();
    noteGeometryChanged();
    p.windowed = windowed_;
    return p;
}

// Const, with windowed_ mutable, so that placement() can refresh it. In the states skipped here
// the window's size is not the one to come back to, and the last good rectangle stays.
void DesktopWindow::noteGeometryChanged() const {
    if (fullscreen() || minimised() || (SDL_GetWindowFlags(window_) & SDL_WINDOW_MAXIMIZED)) return;
    SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
    SDL_GetWindowSize(window_, &windowed_.width, &windowed_.height);
}

void DesktopWindow::toggleFullscreen() {
    // Noted before the switch, while the window still has the rectangle it should return to.
    noteGeometryChanged();
    if (SDL_SetWindowFullscreen(window_, fullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
        logWarning("window: full screen could not be switched (", SDL_GetError(), ")");
}

// A hidden window counts too, so the host's loop also sleeps while nothing can be seen.
bool DesktopWindow::minimised() const {
    return (SDL_GetWindowFlags(window_) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) != 0;
}

void DesktopWindow::setIcon(const Image& icon) {
    if (icon.empty()) return;
    // SDL copies the pixels; the surface only borrows the image's for the call.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(icon.rgba.data()), icon.width,
                                                              icon.height, 32, icon.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        logWarning("window: cannot set the icon: ", SDL_GetError());
        return;
    }
    SDL_SetWindowIcon(window_, surface);
    SDL_FreeSurface(surface);
}

void DesktopWindow::waitForNextFrame() {
    // The first drawing call after a swap makes the software rasteriser ask the X server for the
    // window's size. An empty clear makes it ask now, in the wait, instead of between the next
    // frame's input and its picture. Elsewhere it does nothing.
    glClear(0);
    using clock = std::chrono::steady_clock;
    const auto period = std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(1.0 / refreshRate_));
    const auto now = clock::now();
    if (vsync_) {
        // At 60 Hz a call less than about 8.3 ms after the last one counts as quick, and one
        // slower call sets the count back to zero. The thirtieth quick call in a row turns vsync_
        // off for good and goes straight on to the limiter below.
        quickFrames_ = (now - lastWait_ < period / 2) ? quickFrames_ + 1 : 0;
        lastWait_ = now;
        if (quickFrames_ < 30) return;
        vsync_ = false;
        logInfo("window: the swap does not wait for the display; frames held to ", refreshRate_, " Hz");
    }
    // A late frame goes out at once and starts a new rhythm instead of racing to catch up.
    if (nextPresent_ <= now || nextPresent_ - now > period) {
        // The first call lands here because nextPresent_ starts at the clock's epoch. A deadline
        // more than one period ahead is dropped as well, so the sleep below lasts no longer than a
        // period is meant to.
        nextPresent_ = now + period;
        return;
    }
    std::this_thread::sleep_until(nextPresent_);
    // Counted from the deadline and not from the time of waking, so oversleeping does not add up:
    // due at 100.0 ms and woken at 100.4, the next frame at 60 Hz is due at 116.7, not 117.1.
    nextPresent_ += period;
}

}  // namespace vt
