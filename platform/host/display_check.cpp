/*
 * Reads the three environment variables that name a display or a driver, then judges from them
 * alone, without trying to connect, which drivers SDL may use.
 */
#include "platform/host/display_check.h"

#include <cstdlib>

namespace vt {
namespace {
std::string variable(const char* name) {
    // getenv gives null for an unset variable, which a std::string cannot be built from; unset and
    // empty therefore read the same.
    const char* v = std::getenv(name);
    return v ? v : "";
}
}  // namespace

DisplayEnvironment DisplayEnvironment::fromProcess() {
    return {variable("DISPLAY"), variable("WAYLAND_DISPLAY"), variable("SDL_VIDEODRIVER")};
}

std::string videoDriversFor(const DisplayEnvironment& env) {
    if (!env.videoDriver.empty()) return {};
    std::string drivers;
    if (!env.display.empty()) drivers = "x11";
    // With both displays named the result is "x11,wayland", X11 first.
    if (!env.waylandDisplay.empty()) drivers += drivers.empty() ? "wayland" : ",wayland";
    return drivers;
}

bool displayAvailable(const DisplayEnvironment& env) {
    return !env.videoDriver.empty() || !env.display.empty() || !env.waylandDisplay.empty();
}

}  // namespace vt
