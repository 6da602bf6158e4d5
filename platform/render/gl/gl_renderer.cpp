#include "platform/render/gl/gl_renderer.h"

#include "platform/render/gl/gl_counters.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/render/gl/gl_program.h"
#include "platform/render/gl/gpu_cache.h"
#include "platform/render/gl/focus_outline.h"
#include "platform/render/gl/overlay_pass.h"
#include "platform/render/gl/paint_ahead.h"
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

// Whether the window has a depth buffer of its own. Without one the world is always drawn into its
// own picture, at the game area's size when no cap applies, and copied over.
bool windowHasDepth() {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    GLint kind = GL_NONE;
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE, &kind);
    return kind != GL_NONE;
}

// The filter that stretches the world's picture over the game area: a plain copy when the sizes
// are equal.
GLenum stretchFilter(int fromWidth, int fromHeight, const gl::PixelArea& to) {
    return fromWidth == to.width && fromHeight == to.height ? GL_NEAREST : GL_LINEAR;
}

// The world's size under the cap: the game area's shape at most `cap` pixels tall (0: no cap).
// The most parts of the game area left showing that are worked out; only their bounds are used.
constexpr std::size_t kMostShowingParts = 12;

gl::PixelArea cappedWorld(const gl::PixelArea& game, int cap) {
    if (cap <= 0 || game.height <= cap) return game;
    const int width = std::max(1, int(std::lround(double(game.width) * cap / game.height)));
    return {0, 0, width, cap};
}

}  // namespace

namespace gl {

// The world's own picture when it is drawn smaller than the game area: a colour texture read
// with linear filtering when scaled up, and a depth buffer of the same size.
class WorldTarget {
public:
    WorldTarget() = default;
    WorldTarget(const WorldTarget&) = delete;
    WorldTarget& operator=(const WorldTarget&) = delete;
    ~WorldTarget() { release(); }

    // Made (or remade) at this size; false, with one log line, when the driver cannot.
    bool prepare(int width, int height) {
        if (framebuffer_ && width == width_ && height == height_) return true;
        release();
        glGenTextures(1, &colour_);
        glBindTexture(GL_TEXTURE_2D, colour_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glBindTexture(GL_TEXTURE_2D, 0);
        glGenRenderbuffers(1, &depth_);
        glBindRenderbuffer(GL_RENDERBUFFER, depth_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
        glGenFramebuffers(1, &framebuffer_);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour_, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
        const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        if (status != GL_FRAMEBUFFER_COMPLETE) {
            logError("drawing: the world's own picture of ", width, " x ", height,
                     " pixels could not be made (framebuffer status ", status, "); the world is drawn at full size");
            release();
            return false;
        }
        width_ = width;
        height_ = height;
        return true;
    }
    void release() {
        if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
        if (depth_) glDeleteRenderbuffers(1, &depth_);
        if (colour_) glDeleteTextures(1, &colour_);
        framebuffer_ = depth_ = colour_ = 0;
        width_ = height_ = 0;
    }
    GLuint framebuffer() const { return framebuffer_; }
    int width() const { return width_; }
    int height() const { return height_; }

private:
    GLuint framebuffer_ = 0, colour_ = 0, depth_ = 0;
    int width_ = 0, height_ = 0;
};


// A software rasteriser compiles a program again for each combination of fixed state it is drawn
// under (blending, depth test and writes, colour mask, the target's formats, and each picture's
// format, size class, wrap and filter), at the first draw that needs it: 5 to 100 ms each in the
// middle of a frame. So each combination this drawer uses is drawn once here, a few pixels in a
// corner, into the window and into a picture like the world's own; the first frame then clears it.
// `intoPicture`: the world is drawn into its own picture and scaled up; else into the window.
// `withInterface`: the interface's states too (always drawn into the window).
void warmUpDrawing(std::array<gl::WorldProgram, 3>& world, gl::FlatPrograms& flat, gl::GpuCache& cache,
                   WorldTarget* picture, const PixelArea& game, bool withInterface) {
    const bool intoPicture = picture != nullptr;
    using gl::Reduction;
    // The pictures' kinds, made as the cache and the text drawer make them.
    std::vector<GLuint> worldKinds, interfaceKinds, outlineKinds;
    // The rasteriser's programs differ by whether each side of a picture is a power of two, so
    // the interface's pictures and text, which come in any size, are drawn in all four.
    const Image pot = Image::filled(64, 64, {1, 1, 1, 1}), npot = Image::filled(100, 36, {1, 1, 1, 1});
    const Image potWide = Image::filled(64, 36, {1, 1, 1, 1}), potTall = Image::filled(36, 64, {1, 1, 1, 1});
    for (const Image* img : {&pot, &npot}) {
        for (bool repeat : {true, false})
            for (Reduction r : {Reduction::Single, Reduction::NearestLevel})
                worldKinds.push_back(gl::uploadImage(*img, repeat, true, 0, r));
        worldKinds.push_back(gl::uploadImage(*img, false, false, 0, Reduction::Single));
    }
    worldKinds.push_back(cache.white());
    for (const Image* img : {&pot, &npot, &potWide, &potTall}) interfaceKinds.push_back(gl::uploadImage(*img, false, true));
    interfaceKinds.push_back(cache.white());
    std::vector<GLuint> made = worldKinds;
    made.pop_back();
    made.insert(made.end(), interfaceKinds.begin(), interfaceKinds.end() - 1);
    for (int channels : {1, 2})
        for (const auto& [width, height] : {std::pair{4, 4}, std::pair{3, 3}, std::pair{4, 3}, std::pair{3, 4}}) {
            GLuint id = 0;
            glGenTextures(1, &id);
            glBindTexture(GL_TEXTURE_2D, id);
            const std::vector<uint8_t> pixels(std::size_t(width * height * channels), 255);
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            glTexImage2D(GL_TEXTURE_2D, 0, channels == 2 ? GL_RG8 : GL_R8, width, height, 0,
                         channels == 2 ? GL_RG : GL_RED, GL_UNSIGNED_BYTE, pixels.data());
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            (channels == 2 ? outlineKinds : interfaceKinds).push_back(id);
            made.push_back(id);
        }

    // One small triangle in each vertex layout: the world's meshes' and the interface's quads'.
    auto triangle = std::make_shared<Mesh>();
    triangle->name = "warm-up";
    triangle->positions = {{-1, -1, 0.5f}, {1, -1, 0.5f}, {-1, 1, 0.5f}};
    triangle->normals.assign(3, {0, 0, 1});
    triangle->uvs = {{0, 0}, {1, 0}, {0, 1}};
    triangle->colours.assign(3, {1, 1, 1, 1});
    triangle->indices = {0, 1, 2};
    triangle->recalculateBounds();
    const gl::GpuMesh& mesh = cache.mesh(triangle);
    const float quad[3][12] = {{0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1}, {4, 0, 1, 0, 1, 1, 1, 1, 1, 1, 1, 1},
                               {0, 4, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1}};
    GLuint flatVao = 0, flatBuffer = 0;
    glGenVertexArrays(1, &flatVao);
    glGenBuffers(1, &flatBuffer);
    glBindVertexArray(flatVao);
    glBindBuffer(GL_ARRAY_BUFFER, flatBuffer);
    glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STATIC_DRAW);
    const auto stride = GLsizei(sizeof quad[0]);
    const auto at = [](int floats) { return reinterpret_cast<void*>(std::size_t(floats) * sizeof(float)); };
    glEnableVertexAttribArray(gl::kPosition);
    glVertexAttribPointer(gl::kPosition, 2, GL_FLOAT, GL_FALSE, stride, at(0));
    glEnableVertexAttribArray(gl::kUv);
    glVertexAttribPointer(gl::kUv, 2, GL_FLOAT, GL_FALSE, stride, at(2));
    glEnableVertexAttribArray(gl::kColour);
    glVertexAttribPointer(gl::kColour, 4, GL_FLOAT, GL_FALSE, stride, at(4));
    glEnableVertexAttribArray(gl::kEffect);
    glVertexAttribPointer(gl::kEffect, 4, GL_FLOAT, GL_FALSE, stride, at(8));

    // Through the programs' own uniform records, so what they hold afterwards is what they know.
    const Mat4 identity(1);
    for (gl::WorldProgram& p : world) {
        glUseProgram(p.id);
        p.view.set(identity);
        p.viewProjection.set(identity);
    }
    const Mat4 pixels = glm::ortho(0.0f, 4.0f, 0.0f, 4.0f, -1.0f, 1.0f);
    for (gl::FlatProgram* p : {&flat.plain, &flat.pictured, &flat.outlined, &flat.rounded}) {
        glUseProgram(p->id);
        p->projection.set(pixels);
    }
    const auto bind = [](GLuint unit, GLuint texture) {
        glActiveTexture(GL_TEXTURE0 + unit);
        glBindTexture(GL_TEXTURE_2D, texture);
    };
    const auto drawWorld = [&](const gl::WorldProgram& p, GLuint first, GLuint second) {
        glUseProgram(p.id);
        bind(0, first);
        bind(1, second);
        glBindVertexArray(mesh.vao);
        glDrawArrays(GL_TRIANGLES, 0, mesh.vertexCount);
    };
    const auto drawFlat = [&](const gl::FlatProgram& p, GLuint texture) {
        glUseProgram(p.id);
        bind(0, texture);
        glBindVertexArray(flatVao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
    };
    // The states world_pass sets: opaque (depth written), see-through (blended, depth kept) and
    // the fill behind the scene (depth kept, not blended).
    enum class WorldState { Opaque, SeeThrough, Fill };
    const auto worldState = [](WorldState w) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDepthMask(w == WorldState::Opaque ? GL_TRUE : GL_FALSE);
        if (w == WorldState::Fill) glDisable(GL_CULL_FACE);
        else glEnable(GL_CULL_FACE);
        if (w == WorldState::SeeThrough) glEnable(GL_BLEND);
        else glDisable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    };
    const auto drawAllWorld = [&] {
        glViewport(0, 0, 4, 4);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        for (WorldState w : {WorldState::Opaque, WorldState::SeeThrough}) {
            worldState(w);
            drawWorld(world[0], cache.white(), cache.white());
            for (GLuint t : worldKinds) drawWorld(world[1], t, cache.white());
            // Two pictures on one material are rare: the usual kind only, once that program is built.
            if (world[2].id) drawWorld(world[2], worldKinds[1], worldKinds[1]);
        }
        worldState(WorldState::Fill);
        drawWorld(world[0], cache.white(), cache.white());
        glDisable(GL_CULL_FACE);
    };

    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    if (picture) {
        // Into the world's own picture at its real size, and scaled onto the game area as frames
        // do: the driver's scaling and clipping choices follow the sizes too.
        glBindFramebuffer(GL_FRAMEBUFFER, picture->framebuffer());
        drawAllWorld();
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, picture->framebuffer());
        glBlitFramebuffer(0, 0, picture->width(), picture->height(), game.x, game.y, game.x + game.width,
                          game.y + game.height, GL_COLOR_BUFFER_BIT, stretchFilter(picture->width(), picture->height(), game));
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    if (!intoPicture) drawAllWorld();
    // The interface's marks in depth, with and without their colour, then its plain, pictured,
    // outlined and rounded quads, blended and not.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_ALWAYS);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    if (withInterface) drawFlat(flat.plain, cache.white());
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    if (withInterface) drawFlat(flat.plain, cache.white());
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    if (withInterface) {
        // Only plain opaque rectangles draw unblended.
        glDisable(GL_BLEND);
        drawFlat(flat.plain, cache.white());
        glEnable(GL_BLEND);
        drawFlat(flat.plain, cache.white());
        drawFlat(flat.rounded, cache.white());
        for (GLuint t : interfaceKinds) drawFlat(flat.pictured, t);
        for (GLuint t : outlineKinds) drawFlat(flat.outlined, t);
    }
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 2, 2);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Compiling happens as the draws are prepared; finishing here keeps the rasteriser's share
    // out of the first frame as well.
    glFinish();

    glBindVertexArray(0);
    glDeleteBuffers(1, &flatBuffer);
    glDeleteVertexArrays(1, &flatVao);
    glDeleteTextures(GLsizei(made.size()), made.data());
    for (GLuint unit : {1u, 0u}) bind(unit, 0);
    glEnable(GL_BLEND);
}

}  // namespace gl

struct GlRenderer::State {
    explicit State(GlRendererSettings s)
        : settings(std::move(s)),
          ready(world[0].build(settings.glslVersion, 0) && world[1].build(settings.glslVersion, 1) &&
                flat.build(settings.glslVersion)),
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
    gl::PaintAhead paintAhead;
    int drawableWidth = 0, drawableHeight = 0;
    gl::PixelArea game;
    bool haveTarget = false;
    bool counting = false;
    gl::FrameCounters counted;
    bool keepDepth = false;
    bool windowDepth = true;
    bool warmedWindow = false, warmedPicture = false, warmedInterface = false;
    gl::WorldTarget worldTarget;
    gl::PixelArea worldArea;  // where the last frame's world was drawn
    std::function<std::optional<GlRenderer::Outline>()> focusOutline;
    // The bounds of what the interface leaves showing of the game area this frame (empty: none).
    gl::QuadBatch::Pixels showing{0, 0, 0, 0};

    // Timing the passes (see GlRenderer::PassTimes).
    bool timing = false;
    GlRenderer::PassTimes times;
    std::array<GLuint, 2> queries{};  // the world's and the interface's shaded samples
    std::chrono::steady_clock::time_point mark;
    void startTiming() {
        if (!timing) return;
        if (!queries[0]) glGenQueries(GLsizei(queries.size()), queries.data());
        times = {};
        glFinish();
        mark = std::chrono::steady_clock::now();
    }
    // Waits for the driver and charges the time since the last mark to `ms`.
    void passDone(double& ms) {
        if (!timing) return;
        glFinish();
        const auto now = std::chrono::steady_clock::now();
        ms = std::chrono::duration<double, std::milli>(now - mark).count();
        mark = now;
    }
    // OpenGL ES has no count of samples passed (only whether any did): there the counts stay 0.
#ifdef GL_SAMPLES_PASSED
    void beginSamples(int which) {
        if (timing) glBeginQuery(GL_SAMPLES_PASSED, queries[std::size_t(which)]);
    }
    void endSamples(int which, long long& pixels) {
        if (!timing) return;
        glEndQuery(GL_SAMPLES_PASSED);
        GLuint n = 0;
        glGetQueryObjectuiv(queries[std::size_t(which)], GL_QUERY_RESULT, &n);
        pixels = n;
    }
#else
    void beginSamples(int) {}
    void endSamples(int, long long&) {}
#endif
};

GlRenderer::GlRenderer(GlRendererSettings settings) : s_(std::make_unique<State>(std::move(settings))) {
    // No scene's material has two pictures yet.
    s_->world[2].buildWhenFirstUsed(s_->settings.glslVersion, 2);
    if (!s_->ready) logError("drawing: shaders did not build; the screen stays black");
    // The programs the scenes use are built by now; a compiler that keeps its built-in functions'
    // code in memory between compiles may let it go (a later compile makes it again).
    gl::releaseShaderCompiler();
    s_->windowDepth = s_->settings.windowHasDepth.value_or(windowHasDepth());

    s_->keepDepth = s_->settings.keepDepthBetweenFrames.value_or(softwareRasteriser());
    s_->worldPass.keepDepthBetweenFrames(s_->keepDepth);
}

GlRenderer::~GlRenderer() {
    if (!s_) return;
    if (s_->queries[0]) glDeleteQueries(GLsizei(s_->queries.size()), s_->queries.data());
    for (const gl::WorldProgram& p : s_->world) glDeleteProgram(p.id);
}

bool GlRenderer::ready() const { return s_->ready; }

void GlRenderer::setCounting(bool on) { s_->counting = on; }
void GlRenderer::setFocusOutline(std::function<std::optional<Outline>()> source) { s_->focusOutline = std::move(source); }
const gl::FrameCounters& GlRenderer::lastFrameCounters() const { return s_->counted; }
void GlRenderer::setTimingPasses(bool on) { s_->timing = on; }
const GlRenderer::PassTimes& GlRenderer::lastPassTimes() const { return s_->times; }
void GlRenderer::setWorldMaxHeight(int pixels) { s_->settings.worldMaxHeight = std::max(0, pixels); }
int GlRenderer::worldWidth() const { return s_->worldArea.width; }
int GlRenderer::worldHeight() const { return s_->worldArea.height; }

void GlRenderer::setTarget(int dw, int dh, int gx, int gy, int gw, int gh) {
    if (dw <= 0 || dh <= 0) {
        logWarning("drawing: ignored a drawable of ", dw, " x ", dh, " pixels");
        return;
    }
    s_->drawableWidth = dw;
    s_->drawableHeight = dh;
    // A text is held at about four bytes a pixel of it (its copy, its texture, its outline's):
    // two a window pixel keeps texts covering half the window, more than any screen shows.
    s_->text.setKeptBytes(std::size_t(dw) * std::size_t(dh) * 2);
    // The game area is kept inside the drawable whatever the caller's arithmetic did.
    const int x = std::clamp(gx, 0, dw), y = std::clamp(gy, 0, dh);
    s_->game = {x, y, std::clamp(gw, 0, dw - x), std::clamp(gh, 0, dh - y)};
    s_->haveTarget = true;
    warmUpFor(cappedWorld(s_->game, s_->settings.worldMaxHeight));
}

// Before the first frame into each kind of target (see warmUpDrawing). A later switch (a window
// resized across the cap) compiles the other kind's states in that one frame.
void GlRenderer::warmUpFor(const gl::PixelArea& world) {
    State& s = *s_;
    const bool intoPicture = world != s.game || !s.windowDepth;
    bool& done = intoPicture ? s.warmedPicture : s.warmedWindow;
    if (!s.ready || !s.settings.warmUp || done) return;
    if (intoPicture && !s.worldTarget.prepare(world.width, world.height)) return;
    gl::warmUpDrawing(s.world, s.flat, s.cache, intoPicture ? &s.worldTarget : nullptr, s.game, !s.warmedInterface);
    done = true;
    s.warmedInterface = true;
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
    s.startTiming();
    // The interface is recorded before the world is drawn, so that the world can skip the
    // pixels its opaque rectangles will cover.
    if (drawing) {
        s.batch.begin(s.drawableWidth, s.drawableHeight);
        if (UiRoot* ui = engine.findModule<UiRoot>()) {
            s.paintAhead.offer(*ui);
            s.uiPass.draw(*ui, frame, s.game);
        }
        if (PlatformServices* services = engine.findModule<PlatformServices>()) s.overlayPass.draw(*services, s.game);
        if (s.focusOutline)
            if (const std::optional<Outline> o = s.focusOutline()) {
                const Vec2 at = s.game.min();
                gl::recordFocusOutline(s.batch, o->min + at, o->max + at, s.game);
            }
    }
    s.passDone(s.times.recordMs);
    const gl::PixelArea world = drawing ? cappedWorld(s.game, s.settings.worldMaxHeight) : s.game;
    if (drawing) warmUpFor(world);
    s.beginSamples(0);
    const bool scaled = (world != s.game || !s.windowDepth) && s.worldTarget.prepare(world.width, world.height);
    if (world != s.worldArea) {
        // Another depth buffer, or the same one at another size: what it holds is no depth of
        // this frame's range, so the next frame clears it (toggling forgets the kept slices).
        s.worldPass.keepDepthBetweenFrames(!s.keepDepth);
        s.worldPass.keepDepthBetweenFrames(s.keepDepth);
    }
    s.worldArea = scaled ? world : s.game;
    // What the interface's opaque rectangles leave of the game area. All of it hidden (a menu's
    // opaque backdrop): neither the world nor its stretch is drawn, only the bars are cleared.
    s.showing = {s.game.x, s.game.y, s.game.x + s.game.width, s.game.y + s.game.height};
    if (drawing) {
        // The bounds of what is left showing: a stretch needs to cover no more.
        const std::vector<gl::QuadBatch::Pixels>& parts = s.batch.uncovered(s.showing, kMostShowingParts);
        if (parts.empty()) s.showing = {0, 0, 0, 0};
        else {
            s.showing = parts.front();
            for (const gl::QuadBatch::Pixels& p : parts)
                s.showing = {std::min(s.showing.x0, p.x0), std::min(s.showing.y0, p.y0), std::max(s.showing.x1, p.x1),
                             std::max(s.showing.y1, p.y1)};
        }
    }
    const bool hidden = drawing && s.showing.area() == 0;
    if (hidden) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        clearBars(s.drawableWidth, s.drawableHeight, s.game);
        s.endSamples(0, s.times.worldPixels);
    } else if (scaled) {
        drawScaledWorld(frame, world.width, world.height);
    } else {
        glViewport(0, 0, s.drawableWidth, s.drawableHeight);
        glDisable(GL_SCISSOR_TEST);
        glDepthMask(GL_TRUE);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        // A scissored clear that leaves any pixel out costs the software rasteriser a full-screen
        // draw. So the drawable is cleared once, to the first camera's colour when that camera
        // fills the game area, and only the bars get scissored clears.
        Color base{0, 0, 0, 1};
        const Camera* cleared = drawing ? gl::WorldPass::fillsGameArea(frame, s.game, base) : nullptr;
        glClearColor(base.r, base.g, base.b, 1);
        const bool clearDepth = !drawing || s.worldPass.beginFrame(frame, s.drawableWidth, s.drawableHeight);
        const bool clearColour = !s.worldPass.fillsBehind(cleared);
        if (clearColour || clearDepth)
            glClear((clearColour ? GL_COLOR_BUFFER_BIT : 0) | (clearDepth ? GL_DEPTH_BUFFER_BIT : 0));
        if (!drawing) {
            s.endSamples(0, s.times.worldPixels);
            return;
        }
        if (cleared) clearBars(s.drawableWidth, s.drawableHeight, s.game);

        const gl::PixelArea drawable{0, 0, s.drawableWidth, s.drawableHeight};
        s.worldPass.draw(frame, drawable, s.game, cleared, &s.batch);
        s.endSamples(0, s.times.worldPixels);
        s.passDone(s.times.worldMs);
    }
    // Hand the world over before the interface: a software rasteriser then fills it while the
    // 2D is submitted, and a 2D draw no longer waits for the whole world to be filled first.
    glFlush();

    const gl::PixelArea drawable{0, 0, s.drawableWidth, s.drawableHeight};
    glViewport(0, 0, s.drawableWidth, s.drawableHeight);
    gl::clipTo(s.game, drawable);
    s.beginSamples(1);
    s.batch.draw();
    s.endSamples(1, s.times.interfacePixels);
    s.passDone(s.times.interfaceMs);
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
    s.cache.endFrame();
    s.text.endFrame();
}

// The world into its own picture (smaller under the cap), then that picture stretched or copied
// over the game area. The
// interface's opaque rectangles are not marked in the world's depth here: the linear filter reads
// a texel past each rectangle's edge, and a texel the world skipped holds an older frame's colour.
void GlRenderer::drawScaledWorld(const FrameView& frame, int width, int height) {
    State& s = *s_;
    const gl::PixelArea world{0, 0, width, height};
    glBindFramebuffer(GL_FRAMEBUFFER, s.worldTarget.framebuffer());
    glViewport(0, 0, world.width, world.height);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    Color base{0, 0, 0, 1};
    const Camera* cleared = gl::WorldPass::fillsGameArea(frame, world, base);
    glClearColor(base.r, base.g, base.b, 1);
    const bool clearDepth = s.worldPass.beginFrame(frame, world.width, world.height);
    const bool clearColour = !s.worldPass.fillsBehind(cleared);
    if (clearColour || clearDepth)
        glClear((clearColour ? GL_COLOR_BUFFER_BIT : 0) | (clearDepth ? GL_DEPTH_BUFFER_BIT : 0));
    s.worldPass.draw(frame, world, world, cleared, nullptr);
    s.endSamples(0, s.times.worldPixels);
    s.passDone(s.times.worldMs);

    // The picture covers the whole game area, so the window needs no clear of its own: only the
    // bars, and its depth is never read while the world is drawn apart.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    clearBars(s.drawableWidth, s.drawableHeight, s.game);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, s.worldTarget.framebuffer());
    // One stretch, cut by the scissor to the bounds of what the interface leaves showing (rows
    // under the advert banner are left out). Cut into those parts exactly (a sixth fewer pixels
    // in a ride) it took the software rasteriser longer, each part's copy costing more than the
    // pixels it saved.
    const gl::QuadBatch::Pixels whole{s.game.x, s.game.y, s.game.x + s.game.width, s.game.y + s.game.height};
    const gl::QuadBatch::Pixels& cut = s.showing;
    if (cut != whole) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(cut.x0, cut.y0, cut.x1 - cut.x0, cut.y1 - cut.y0);
    }
    glBlitFramebuffer(0, 0, width, height, s.game.x, s.game.y, s.game.x + s.game.width, s.game.y + s.game.height,
                      GL_COLOR_BUFFER_BIT, stretchFilter(width, height, s.game));
    if (cut != whole) glDisable(GL_SCISSOR_TEST);
    s.times.stretchPixels = cut.area();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    s.passDone(s.times.stretchMs);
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
