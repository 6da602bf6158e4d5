#include "platform/host/display_check.h"

#include <cstdlib>

namespace vt {
namespace {
std::string variable(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}
}  // namespace

DisplayEnvironment DisplayEnvironment::fromProcess() {
    return {variable("DISPLAY"), variable("WAYLAND_DISPLAY"), variable("SDL_VIDEODRIVER")};
}

bool displayAvailable(const DisplayEnvironment& env) {
    return !env.videoDriver.empty() || !env.display.empty() || !env.waylandDisplay.empty();
}

}  // namespace vt
