// OpenGL ES 3.0 on a real X11 display (scripts/test.sh starts Xvfb for it). SDL makes an ES
// context on X11 through GLX by default and through EGL when told to; both must give the drawer
// an ES context.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdlib>

#include "platform/core/engine.h"
#include "platform/host/desktop_host.h"

// Last: the X11 headers define macros (None, Bool, KeyPress) that clash with names above.
#include <epoxy/egl.h>
#include <epoxy/glx.h>

namespace vt {
namespace {

TEST(DisplayContext, OpenGlEsComesUpThroughGlxAndThroughEgl) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no DISPLAY (scripts/test.sh starts Xvfb for this test)";
    setenv("SDL_VIDEODRIVER", "x11", 1);
    for (bool egl : {false, true}) {
        SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, egl ? "1" : "0");
        Engine engine;
        HostSettings settings;
        settings.sound = false;
        settings.gl = GlFlavour::Es30;
        auto host = DesktopHost::open(engine, settings);
        ASSERT_TRUE(host) << (egl ? "EGL" : "GLX");
        EXPECT_EQ(host->window().flavour(), GlFlavour::Es30);
        EXPECT_EQ(host->window().glVersion().rfind("OpenGL ES 3.", 0), 0u) << host->window().glVersion();
        // The context came from the path asked for.
        EXPECT_EQ(eglGetCurrentContext() != EGL_NO_CONTEXT, egl);
        EXPECT_EQ(glXGetCurrentContext() != nullptr, !egl);
    }
}

}  // namespace
}  // namespace vt
