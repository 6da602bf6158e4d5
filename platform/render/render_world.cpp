/*
 * Holds the registered cameras, renderers and lights and turns them into one view per frame for
 * the backend. A component that leaves has its entry nulled and untidy_ set; tidy() closes the
 * gaps when visibilityStep or draw begins. draw then filters the lists into the frame vectors,
 * whose storage the view's spans borrow, so a view must not be kept past the next draw.
 */
#include "platform/render/render_world.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh_shapes.h"
#include "platform/render/renderer.h"

namespace vt {

void RenderBackend::resolutionRequested(RenderWorld& world, int width, int height, bool) {
    world.setScreenSize(width, height);
}

RenderWorld::RenderWorld(Engine&) : backend_(std::make_unique<NullRenderer>()) {
    for (Mesh m : {shapes::box(), shapes::plane(), shapes::quad(), shapes::cylinder(), shapes::sphere(), shapes::wedge(),
                    shapes::roof()}) {
        // The name is copied out first because m is moved from in the next call, where the order
        // of evaluating the arguments is unspecified.
        std::string name = m.name;
        meshes_.add(std::move(name), std::make_shared<const Mesh>(std::move(m)));
    }
    // Up to 2048 renderers can register and be gathered without a reallocation; more still fit.
    renderers_.reserve(2048);
    frameRenderers_.reserve(2048);
    cameras_.reserve(8);
    frameCameras_.reserve(8);
    lights_.reserve(8);
    frameLights_.reserve(8);
}

RenderWorld::~RenderWorld() = default;

void RenderWorld::setScreenSize(int width, int height) {
    if (width < 1 || height < 1) {
        logError("Screen size ", width, " x ", height, " refused; keeping ", screen_.width, " x ", screen_.height);
        return;
    }
    screen_.width = width;
    screen_.height = height;
}

void RenderWorld::requestResolution(int width, int height, bool windowed) {
    // Stored here because the default resolutionRequested passes on only the width and height.
    screen_.windowed = windowed;
    backend_->resolutionRequested(*this, width, height, windowed);
}

void RenderWorld::setBackend(std::unique_ptr<RenderBackend> backend) {
    // Null puts the NullRenderer back, so backend_ can be dereferenced without a check.
    backend_ = backend ? std::move(backend) : std::make_unique<NullRenderer>();
}

namespace {
template <class T>
void addTo(std::vector<T*>& list, T& item) {
    list.push_back(&item);
}
// Nulled, not erased: a stage may be walking the list when a component goes.
template <class T>
bool nullOut(std::vector<T*>& list, T& item) {
    auto it = std::find(list.begin(), list.end(), &item);
    if (it == list.end()) return false;
    *it = nullptr;
    return true;
}
}  // namespace

void RenderWorld::addCamera(Camera& c) { addTo(cameras_, c); }
void RenderWorld::removeCamera(Camera& c) { untidy_ |= nullOut(cameras_, c); }
void RenderWorld::addLight(Light& l) { addTo(lights_, l); }
void RenderWorld::removeLight(Light& l) { untidy_ |= nullOut(lights_, l); }

void RenderWorld::addRenderer(Renderer& r) {
    // The index is kept in the renderer so that removal needs no search; tidy() must update it
    // whenever entries move.
    r.slot_ = renderers_.size();
    renderers_.push_back(&r);
}

void RenderWorld::removeRenderer(Renderer& r) {
    // The slot makes this O(1); renderers come and go by the hundred.
    if (r.slot_ < renderers_.size() && renderers_[r.slot_] == &r) {
        // Reached only if the slot still holds this very renderer, so a repeated removal changes
        // nothing.
        renderers_[r.slot_] = nullptr;
        untidy_ = true;
    }
}

void RenderWorld::tidy() {
    if (!untidy_) return;
    std::erase(cameras_, nullptr);
    std::erase(lights_, nullptr);
    // Closes the gaps in place and in order; w never passes the entry being read. With {A, null,
    // C}, C moves to index 1, its slot_ becomes 1 and the list shrinks to 2.
    std::size_t w = 0;
    for (Renderer* r : renderers_)
        if (r) {
            r->slot_ = w;
            renderers_[w++] = r;
        }
    renderers_.resize(w);
    untidy_ = false;
}

void RenderWorld::visibilityStep(Engine& engine) {
    tidy();
    visibility_.run(engine, *this);
}

void RenderWorld::draw(Engine& engine) {
    tidy();
    frameCameras_.clear();
    frameRenderers_.clear();
    frameLights_.clear();
    // Such a backend still gets the screen and environment, with empty lists.
    if (!backend_->drawsRenderers()) {
        backend_->draw(engine, FrameView{screen_, &environment_, {}, {}, {}});
        return;
    }
    for (Camera* c : cameras_)
        if (c && c->isActiveAndEnabled()) frameCameras_.push_back(c);
    // Insertion sort: stable, in place (std::stable_sort may allocate), and cameras are few.
    for (std::size_t i = 1; i < frameCameras_.size(); ++i)
        for (std::size_t j = i; j > 0 && frameCameras_[j]->depth < frameCameras_[j - 1]->depth; --j)
            std::swap(frameCameras_[j], frameCameras_[j - 1]);
    for (Renderer* r : renderers_)
        if (r && r->isVisible() && r->isActiveAndEnabled()) frameRenderers_.push_back(r);
    for (Light* l : lights_)
        if (l && l->isActiveAndEnabled()) frameLights_.push_back(l);
    const FrameView view{screen_, &environment_, frameCameras_, frameRenderers_, frameLights_};
    backend_->draw(engine, view);
}

}  // namespace vt
