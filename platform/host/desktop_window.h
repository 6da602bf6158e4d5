#pragma once
// The desktop window and its OpenGL context. Portrait, resizable, opened at the largest of the
// usual phone sizes that fits the display (game_area.h). The context is OpenGL 3.3 core or
// OpenGL ES 3.0 (the drawer's shaders take either header): the flavour asked for first, else the
// other one (one warning line). The flavour reported is the one the driver actually gave, read
// back from the context, and the "window:" log line carries its GL_VERSION string.
// Presenting swaps with vsync where the driver grants it; otherwise a limiter holds frames to
// the display's refresh rate (60 Hz when it reports none). Some drivers accept the swap interval
// and then do not wait (offscreen ones): vsync that lets many frames in a row through in under
// half a display frame is treated as absent.
#include <SDL2/SDL_video.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "platform/host/game_area.h"
#include "platform/host/window_placement.h"
#include "platform/render/texture.h"

namespace vt {

enum class GlFlavour { Desktop33, Es30 };

class DesktopWindow {
public:
    // Null (and one log line) when no window or context could be made. SDL's video subsystem
    // must be initialised.
    // `size` {0, 0} picks the window size from the display (chooseWindowSize). The window has a
    // depth buffer only when it is at most `depthUpToHeight` pixels tall (0: always): a taller one
    // has its world drawn into a picture of its own, which has its own depth.
    static std::unique_ptr<DesktopWindow> open(const std::string& title, GlFlavour first = GlFlavour::Desktop33,
                                               PixelSize size = {}, int depthUpToHeight = 0);
    // At a given size, position (none: centred) and full-screen state.
    static std::unique_ptr<DesktopWindow> open(const std::string& title, GlFlavour first,
                                               const WindowOpening& opening, int depthUpToHeight = 0);
    // The usable bounds of every display, display 0 first (empty when SDL reports none).
    static std::vector<PixelRect> usableDisplayBounds();
    ~DesktopWindow();
    DesktopWindow(const DesktopWindow&) = delete;
    DesktopWindow& operator=(const DesktopWindow&) = delete;

    SDL_Window* sdlWindow() const { return window_; }
    Uint32 windowId() const { return SDL_GetWindowID(window_); }
    GlFlavour flavour() const { return flavour_; }
    const std::string& glVersion() const { return glVersion_; }  // as the driver reports it
    bool vsync() const { return vsync_; }
    int refreshRate() const { return refreshRate_; }

    PixelSize windowSize() const;    // window units (SDL's event coordinates)
    PixelSize drawableSize() const;  // pixels
    GameArea gameArea() const { return fitGameArea(drawableSize()); }
    Vec2 toGamePoint(Vec2 windowPoint) const;

    bool fullscreen() const;
    void toggleFullscreen();
    // Its windowed rectangle (the one before full screen while full screen) and full-screen state.
    WindowPlacement placement() const;
    // Keeps the windowed rectangle up to date (the host calls it on moves and resizes).
    void noteGeometryChanged() const;
    // The picture the desktop shows for the window (taskbar, switcher); an empty one is ignored.
    void setIcon(const Image& icon);
    bool minimised() const;

    void swap() { SDL_GL_SwapWindow(window_); }
    // Without vsync, waits out the rest of the display's frame (with vsync the swap did).
    void waitForNextFrame();

private:
    DesktopWindow(SDL_Window* window, SDL_GLContext context, GlFlavour flavour, std::string glVersion);

    SDL_Window* window_;
    SDL_GLContext context_;
    GlFlavour flavour_;
    std::string glVersion_;
    bool vsync_ = false;
    int refreshRate_ = 60;
    std::chrono::steady_clock::time_point nextPresent_{};
    std::chrono::steady_clock::time_point lastWait_{};
    int quickFrames_ = 0;  // frames in a row that vsync let through far too soon
    mutable PixelRect windowed_;  // the last rectangle seen while not full screen (nor maximised)
};

}  // namespace vt
