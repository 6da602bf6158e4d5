#pragma once
// The drawer interface. The render world's draw stage hands the installed backend one FrameView
// per frame; the backend draws the cameras (already sorted by depth) and then the 2D interface,
// which it reads from the engine itself (the render module does not know the interface module).
// The null backend draws nothing, so every scene runs headless.
#include <span>

#include "platform/render/environment.h"
#include "platform/render/texture.h"

namespace vt {

class Engine;
class Camera;
class Renderer;
class Light;
class RenderWorld;

struct Screen {
    int width = 640;
    int height = 1136;
    bool windowed = true;
};

struct FrameView {
    Screen screen;
    const Environment* environment = nullptr;
    std::span<Camera* const> cameras;      // active and enabled, lowest depth first
    std::span<Renderer* const> renderers;  // active, enabled and seen by at least one camera
    std::span<Light* const> lights;        // active and enabled
};

class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    virtual void draw(Engine& engine, const FrameView& frame) = 0;
    // The picture of the last frame drawn, rows from the top; empty when there is none.
    virtual Image capture() { return {}; }
    // The game asked for another screen size. A window resizes (and reports the size it got
    // through RenderWorld::setScreenSize); the default takes the size as given at once.
    virtual void resolutionRequested(RenderWorld& world, int width, int height, bool windowed);
    // False for a backend that draws no renderer: then the render world neither judges the
    // renderers nobody listens to nor gathers a frame's lists for it.
    virtual bool drawsRenderers() const { return true; }
};

class NullRenderer final : public RenderBackend {
public:
    void draw(Engine&, const FrameView&) override { ++framesDrawn_; }
    bool drawsRenderers() const override { return false; }
    std::size_t framesDrawn() const { return framesDrawn_; }

private:
    std::size_t framesDrawn_ = 0;
};

}  // namespace vt
