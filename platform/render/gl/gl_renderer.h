#pragma once
// The OpenGL drawer. Each frame it clears the letterbox bars black, draws every camera's view of
// the world (flat-shaded, one directional light, ambient, linear fog, textured materials), then
// the 2D interface (sprites, labels, sliders, world text) and the platform service overlays on
// top. A GL context must be current while it is constructed, drawing, capturing or destroyed.
// GPU copies of meshes, textures and text runs are made once and cached; steady frames allocate
// nothing.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/render/gl/gl_counters.h"
#include "platform/render/render_backend.h"

namespace vt {
namespace gl {
struct PixelArea;
}

struct GlRendererSettings {
    std::string glslVersion = "#version 330 core";  // "#version 300 es" on phones: same shader bodies
    std::vector<std::string> fontFiles;             // empty: find VL PGothic, else DejaVu + Noto CJK
    // Keep the depth buffer from frame to frame instead of clearing it each frame; unset: only
    // on a software rasteriser, where a clear is a pass over memory (see WorldPass).
    std::optional<bool> keepDepthBetweenFrames;
    // The tallest the 3D world is drawn, in pixels: a taller game area gets the world drawn at
    // this height (same shape) into a picture of its own and scaled up to it with linear
    // filtering, while the interface is drawn at the game area's own size. 0: no cap.
    int worldMaxHeight = 0;
    // Whether the window has a depth buffer; unset: asked of the driver. A window without one has
    // its world drawn into a picture of its own (with its own depth) at any size, and copied over.
    std::optional<bool> windowHasDepth;
    // Draw once, at start, under every state the frames use, so that a driver that compiles per
    // state (a software rasteriser) does so here and not in a frame.
    bool warmUp = true;
};

class GlRenderer final : public RenderBackend {
public:
    explicit GlRenderer(GlRendererSettings settings = {});  // a GL context must be current
    ~GlRenderer() override;
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // The drawable size and the letterboxed game area inside it (pixels, origin bottom-left).
    void setTarget(int drawableWidth, int drawableHeight, int gameX, int gameY, int gameWidth, int gameHeight);
    void draw(Engine&, const FrameView&) override;  // clears bars black, draws cameras, then 2D
    Image capture() override;                        // the whole drawable, rows from the top

    // A rectangle of the game area (pixels, origin bottom-left) to ring over everything else: the
    // focus of the keyboard and pads. Asked once a frame, once the frame's interface is final;
    // nothing: no ring.
    struct Outline {
        Vec2 min{0}, max{0};
    };
    void setFocusOutline(std::function<std::optional<Outline>()> source);

    // False when shaders failed to build; draw() then only clears (the failure is logged).
    bool ready() const;

    // What the last frame drawn asked of GL, while counting is on (off by default).
    void setCounting(bool on);
    const gl::FrameCounters& lastFrameCounters() const;

    // Where the last frame's drawing went, while timing is on (off by default; for measuring
    // only): the drawer then waits for the driver after each pass, which makes frames slower, and
    // counts the pixels each pass shaded. Milliseconds from the start of draw(): recording the
    // interface (processor only), the world into its target, the stretch (or copy) of the world's
    // own picture over the game area, and the interface. A stretch is counted as the pixels it
    // covers (the driver's own copies are not counted by its sample queries). Built for OpenGL ES
    // (the web page), which cannot count samples, the world's and the interface's counts stay 0.
    struct PassTimes {
        double recordMs = 0, worldMs = 0, stretchMs = 0, interfaceMs = 0;
        long long worldPixels = 0, stretchPixels = 0, interfacePixels = 0;
    };
    void setTimingPasses(bool on);
    const PassTimes& lastPassTimes() const;

    // See GlRendererSettings::worldMaxHeight; takes effect from the next frame.
    void setWorldMaxHeight(int pixels);
    // The size the world was drawn at in the last frame: the game area's, or smaller under the cap.
    int worldWidth() const;
    int worldHeight() const;

private:
    void drawScaledWorld(const FrameView& frame, int width, int height);
    void warmUpFor(const gl::PixelArea& world);
    struct State;
    std::unique_ptr<State> s_;
};

}  // namespace vt
