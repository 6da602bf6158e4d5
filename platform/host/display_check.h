#pragma once
// Whether a window can be shown. SDL quietly falls back to an invisible offscreen driver when no
// display is there, so the host decides itself: a video driver named explicitly (tests use
// "offscreen") is honoured; otherwise an X11 or Wayland display must be named.
#include <string>

namespace vt {

struct DisplayEnvironment {
    std::string display;         // DISPLAY
    std::string waylandDisplay;  // WAYLAND_DISPLAY
    std::string videoDriver;     // SDL_VIDEODRIVER
    static DisplayEnvironment fromProcess();
};

bool displayAvailable(const DisplayEnvironment& env);

// The video drivers SDL may use: the ones for the displays named ("x11", "wayland", comma
// separated), so a display that cannot be reached is an error and never SDL's quiet fall back to
// its offscreen driver; empty when SDL_VIDEODRIVER chooses on purpose.
std::string videoDriversFor(const DisplayEnvironment& env);

}  // namespace vt
