#pragma once
// The render module: the screen, the scene's environment, the cameras, renderers and lights in
// play, the shared mesh and texture libraries, the visibility pass and the installed drawer.
//
// The screen size (pixels) belongs here: 640 x 1136 until the host reports the real one with
// setScreenSize. Stages: visibilityStep runs the visibility pass; draw hands the backend this
// frame's view. The backend is the null one until a host installs another.
#include <memory>
#include <vector>

#include "platform/core/engine.h"
#include "platform/render/asset_library.h"
#include "platform/render/environment.h"
#include "platform/render/mesh.h"
#include "platform/render/render_backend.h"
#include "platform/render/texture.h"
#include "platform/render/visibility_pass.h"

namespace vt {

class Camera;
class Renderer;
class Light;

class RenderWorld : public EngineModule {
public:
    explicit RenderWorld(Engine& engine);
    ~RenderWorld() override;

    const Screen& screen() const { return screen_; }
    // From the host: the drawable area's size. Sizes below one pixel are refused with a log line.
    void setScreenSize(int width, int height);
    // From the game: ask for a screen size; the backend decides when it takes effect.
    void requestResolution(int width, int height, bool windowed);

    Environment& environment() { return environment_; }
    const Environment& environment() const { return environment_; }

    // Shared assets: the meshes start with the unit shapes "box", "plane", "quad", "cylinder",
    // "sphere" and "wedge".
    AssetLibrary<const Mesh>& meshes() { return meshes_; }
    AssetLibrary<Texture>& textures() { return textures_; }

    void setBackend(std::unique_ptr<RenderBackend> backend);
    RenderBackend& backend() { return *backend_; }
    // The last frame's picture from the backend (empty headless).
    Image captureScreen() { return backend_->capture(); }

    // Registered components, in the order they were added; entries may be null until the next
    // stage tidies the lists.
    const std::vector<Camera*>& cameras() const { return cameras_; }
    const std::vector<Renderer*>& renderers() const { return renderers_; }
    const std::vector<Light*>& lights() const { return lights_; }

    void visibilityStep(Engine& engine) override;
    void draw(Engine& engine) override;
    void sceneReplaced(Engine&) override { environment_ = {}; }

    // For the components themselves.
    void addCamera(Camera& c);
    void removeCamera(Camera& c);
    void addRenderer(Renderer& r);
    void removeRenderer(Renderer& r);
    void addLight(Light& l);
    void removeLight(Light& l);

private:
    void tidy();

    Screen screen_;
    Environment environment_;
    AssetLibrary<const Mesh> meshes_{"mesh"};
    AssetLibrary<Texture> textures_{"texture"};
    std::unique_ptr<RenderBackend> backend_;
    VisibilityPass visibility_;
    std::vector<Camera*> cameras_;
    std::vector<Renderer*> renderers_;
    std::vector<Light*> lights_;
    bool untidy_ = false;
    // This frame's view, kept to reuse their storage.
    std::vector<Camera*> frameCameras_;
    std::vector<Renderer*> frameRenderers_;
    std::vector<Light*> frameLights_;
};

}  // namespace vt
