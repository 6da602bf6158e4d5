#include "platform/render/gl/gl_renderer.h"

#include "platform/render/gl/gl_counters.h"

#include <algorithm>
#include <array>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/render/gl/gl_program.h"
#include "platform/render/gl/gpu_cache.h"
#include "platform/render/gl/overlay_pass.h"
#include "platform/render/gl/quad_batch.h"
#include "platform/render/gl/text_renderer.h"
#include "platform/render/gl/ui_pass.h"
#include "platform/render/gl/world_pass.h"
#include "platform/services/platform_services.h"
#include "platform/ui/ui_root.h"

namespace vt {
namespace {

// Black outside the game area: the strips left, right, below and above it.
void clearBars(int width, int height, const gl::PixelArea& game) {
    const gl::PixelArea bars[4] = {{0, 0, game.x, height},
                                   {game.x + game.width, 0, width - game.x - game.width, height},
                                   {game.x, 0, game.width, game.y},
                                   {game.x, game.y + game.height, game.width, height - game.y - game.height}};
    glEnable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 1);
    for (const gl::PixelArea& b : bars) {
        if (b.width <= 0 || b.height <= 0) continue;
        glScissor(b.x, b.y, b.width, b.height);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    glDisable(GL_SCISSOR_TEST);
}

// Mesa's rasterisers that run on the processor.
bool softwareRasteriser() {
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const std::string renderer = name ? name : "";
    return renderer.find("llvmpipe") != std::string::npos || renderer.find("softpipe") != std::string::npos;
}

}  // namespace

struct GlRenderer::State {
    explicit State(GlRendererSettings s)
        : settings(std::move(s)),
          ready(world[0].build(settings.glslVersion, 0) && world[1].build(settings.glslVersion, 1) &&
                world[2].build(settings.glslVersion, 2) && flat.build(settings.glslVersion)),
          batch(flat, cache.white()),
          text(settings.fontFiles),
          worldPass(world, cache),
          uiPass(batch, cache, text),
          overlayPass(batch, text, cache) {}

    GlRendererSettings settings;
    std::array<gl::WorldProgram, 3> world;  // reading 0, 1 and 2 textures
    gl::FlatPrograms flat;
    bool ready;
    gl::GpuCache cache;
    gl::QuadBatch batch;
    gl::TextRenderer text;
    gl::WorldPass worldPass;
    gl::UiPass uiPass;
    gl::OverlayPass overlayPass;
    int drawableWidth = 0, drawableHeight = 0;
    gl::PixelArea game;
    bool haveTarget = false;
    bool counting = false;
    gl::FrameCounters counted;
};

GlRenderer::GlRenderer(GlRendererSettings settings) : s_(std::make_unique<State>(std::move(settings))) {
    if (!s_->ready) logError("drawing: shaders did not build; the screen stays black");
    s_->worldPass.keepDepthBetweenFrames(s_->settings.keepDepthBetweenFrames.value_or(softwareRasteriser()));
}

GlRenderer::~GlRenderer() {
    if (!s_) return;
    for (const gl::WorldProgram& p : s_->world) glDeleteProgram(p.id);
}

bool GlRenderer::ready() const { return s_->ready; }

void GlRenderer::setCounting(bool on) { s_->counting = on; }
const gl::FrameCounters& GlRenderer::lastFrameCounters() const { return s_->counted; }

void GlRenderer::setTarget(int dw, int dh, int gx, int gy, int gw, int gh) {
    if (dw <= 0 || dh <= 0) {
        logWarning("drawing: ignored a drawable of ", dw, " x ", dh, " pixels");
        return;
    }
    s_->drawableWidth = dw;
    s_->drawableHeight = dh;
    // The game area is kept inside the drawable whatever the caller's arithmetic did.
    const int x = std::clamp(gx, 0, dw), y = std::clamp(gy, 0, dh);
    s_->game = {x, y, std::clamp(gw, 0, dw - x), std::clamp(gh, 0, dh - y)};
    s_->haveTarget = true;
}

void GlRenderer::draw(Engine& engine, const FrameView& frame) {
    State& s = *s_;
    gl::counting::on = s.counting;
    gl::counting::now = {};
    struct EndCount {
        State& s;
        ~EndCount() {
            if (s.counting) s.counted = gl::counting::now;
            gl::counting::on = false;
        }
    } endCount{s};
    if (!s.haveTarget) {
        // No target yet: the whole drawable is the screen the engine thinks it has.
        s.drawableWidth = frame.screen.width;
        s.drawableHeight = frame.screen.height;
        s.game = {0, 0, frame.screen.width, frame.screen.height};
    }
    const bool drawing = s.ready && s.game.width > 0 && s.game.height > 0;
    // The interface is recorded before the world is drawn, so that the world can skip the
    // pixels its opaque rectangles will cover.
    if (drawing) {
        s.batch.begin(s.drawableWidth, s.drawableHeight);
        if (UiRoot* ui = engine.findModule<UiRoot>()) s.uiPass.draw(*ui, frame, s.game);
        if (PlatformServices* services = engine.findModule<PlatformServices>()) s.overlayPass.draw(*services, s.game);
    }
    glViewport(0, 0, s.drawableWidth, s.drawableHeight);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // A scissored clear that leaves any pixel out costs the software rasteriser a full-screen
    // draw. So the drawable is cleared once, to the first camera's colour when that camera fills
    // the game area, and only the bars get scissored clears.
    Color base{0, 0, 0, 1};
    const Camera* cleared = drawing ? gl::WorldPass::fillsGameArea(frame, s.game, base) : nullptr;
    glClearColor(base.r, base.g, base.b, 1);
    const bool clearDepth = !drawing || s.worldPass.beginFrame(frame, s.drawableWidth, s.drawableHeight);
    const bool clearColour = !s.worldPass.fillsBehind(cleared);
    if (clearColour || clearDepth) glClear((clearColour ? GL_COLOR_BUFFER_BIT : 0) | (clearDepth ? GL_DEPTH_BUFFER_BIT : 0));
    if (!drawing) return;
    if (cleared) clearBars(s.drawableWidth, s.drawableHeight, s.game);

    const gl::PixelArea drawable{0, 0, s.drawableWidth, s.drawableHeight};
    s.worldPass.draw(frame, drawable, s.game, cleared, &s.batch);
    // Hand the world over before the interface: a software rasteriser then fills it while the
    // 2D is submitted, and a 2D draw no longer waits for the whole world to be filled first.
    glFlush();

    glViewport(0, 0, s.drawableWidth, s.drawableHeight);
    gl::clipTo(s.game, drawable);
    s.batch.draw();
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
    s.cache.endFrame();
}

Image GlRenderer::capture() {
    State& s = *s_;
    Image img;
    if (s.drawableWidth <= 0 || s.drawableHeight <= 0) return img;
    glFinish();
    img.width = s.drawableWidth;
    img.height = s.drawableHeight;
    const std::size_t row = std::size_t(img.width) * 4;
    std::vector<uint8_t> bottomUp(row * std::size_t(img.height));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, img.width, img.height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    img.rgba.resize(bottomUp.size());
    for (int y = 0; y < img.height; ++y)
        std::copy_n(bottomUp.data() + std::size_t(img.height - 1 - y) * row, row, img.rgba.data() + std::size_t(y) * row);
    // The picture is opaque whatever blending left in the alpha channel.
    for (std::size_t i = 3; i < img.rgba.size(); i += 4) img.rgba[i] = 255;
    return img;
}

}  // namespace vt
