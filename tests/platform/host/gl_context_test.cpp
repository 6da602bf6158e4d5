// The host's GL context on SDL's offscreen driver: the flavour asked for first is the one made,
// and the window reports what the driver says it made (the host only opens once the drawer's
// shaders built for that flavour).
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/core/engine.h"
#include "platform/host/desktop_host.h"

namespace vt {
namespace {

TEST(GlContext, TheFlavourAskedForFirstIsTheOneDrawnWith) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    for (GlFlavour asked : {GlFlavour::Es30, GlFlavour::Desktop33}) {
        Engine engine;
        HostSettings settings;
        settings.sound = false;
        settings.gl = asked;
        auto host = DesktopHost::open(engine, settings);
        ASSERT_TRUE(host) << (asked == GlFlavour::Es30 ? "ES" : "desktop");
        const DesktopWindow& window = host->window();
        EXPECT_EQ(window.flavour(), asked);
        const bool esVersion = window.glVersion().rfind("OpenGL ES 3.", 0) == 0;
        EXPECT_EQ(esVersion, asked == GlFlavour::Es30) << window.glVersion();
    }
}

}  // namespace
}  // namespace vt
