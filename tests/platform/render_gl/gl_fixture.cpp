/*
 * Gives each render test a fresh engine drawing through a GlRenderer into a hidden SDL window. The
 * window and its GL 3.3 core context are opened once per suite and shared by its tests, which are
 * skipped with a reason if either cannot be made. A test steps the engine for a frame, reads the
 * picture back, finds a world point's pixel in it and can save it as a PNG. The engine must go
 * before the context, since the renderer's GL objects need it.
 */
#include "gl_fixture.h"

#include <SDL.h>
#include <SDL_image.h>
#include <epoxy/gl.h>

#include <cstdlib>
#include <filesystem>

#include "platform/render/camera.h"
#include "platform/ui/ui_root.h"

namespace vt::testing {
namespace {
SDL_Window* window = nullptr;
SDL_GLContext context = nullptr;
}  // namespace

void GlFixture::SetUpTestSuite() { openWindow(24); }

void GlFixture::openWindow(int depthBits) {
    // SDL picks its video driver during SDL_Init, so this has to come first. It replaces any value
    // already set.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        skipReason = std::string("SDL video did not start: ") + SDL_GetError();
        return;
    }
    // These attributes apply to windows and contexts created afterwards, so they are set before
    // both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, depthBits);
    window = SDL_CreateWindow("render test", 0, 0, kDrawableWidth, kDrawableHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (window) context = SDL_GL_CreateContext(window);
    if (!context) {
        skipReason = std::string("no GL context: ") + SDL_GetError();
        return;
    }
    SDL_GL_MakeCurrent(window, context);
    haveContext = true;
}

void GlFixture::TearDownTestSuite() {
    // Also runs after a failed start, when either may be null. The context goes before its window.
    if (context) SDL_GL_DeleteContext(context);
    if (window) SDL_DestroyWindow(window);
    context = nullptr;
    window = nullptr;
    SDL_Quit();
}

void GlFixture::SetUp() {
    // The skip returns from here with no engine made, so a derived SetUp must check IsSkipped()
    // before using it.
    if (!haveContext) GTEST_SKIP() << skipReason;
    engine = std::make_unique<Engine>();
    engine->module<UiRoot>();
    useRenderer({});
}

void GlFixture::useRenderer(GlRendererSettings settings) {
    RenderWorld& world = engine->module<RenderWorld>();
    auto r = std::make_unique<GlRenderer>(std::move(settings));
    renderer = r.get();
    ASSERT_TRUE(renderer->ready());
    renderer->setTarget(kDrawableWidth, kDrawableHeight, kGameX, 0, kGameWidth, kGameHeight);
    world.setBackend(std::move(r));
    world.setScreenSize(kGameWidth, kGameHeight);
}

void GlFixture::TearDown() {
    // GL objects go while the context is current.
    engine.reset();
}

Image GlFixture::frame() {
    engine->step(1.0f / 60);
    return engine->module<RenderWorld>().captureScreen();
}

Vec2 GlFixture::project(Vec3 world) {
    const Vec3 p = Camera::main(*engine)->worldToScreenPoint(world);
    // Screen points count from the game's own area, which starts kGameX pixels into the drawable.
    // It starts at 0 vertically, so y needs no shift.
    return {p.x + float(kGameX), p.y};
}

void GlFixture::save(const Image& img, const std::string& name) {
    const char* dir = std::getenv("VT_TEST_DATA");
    // Outside CTest the pictures go to the temporary folder, never into the source tree.
    const std::string path =
        (dir ? std::string(dir) : std::filesystem::temp_directory_path().string()) + "/" + name + ".png";
    // The surface borrows the image's pixels without copying them, so the image must outlive it.
    // Rows are width * 4 bytes apart.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(img.rgba.data()), img.width, img.height, 32,
                                                        img.width * 4, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(IMG_SavePNG(s, path.c_str()), 0) << path;
    SDL_FreeSurface(s);
}

}  // namespace vt::testing
