#pragma once
// "No longer visible to any camera", computed from bounds, headless and in the window alike.
//
// Each pass: a renderer is visible when it is enabled, has a mesh, its object is active in the
// hierarchy, and its world bounds meet the frustum of at least one active, enabled camera. When a
// renderer that was visible is found not visible, onNoLongerVisible runs once on every active,
// enabled behaviour of its object (one call per renderer that left; a renderer never seen
// visible sends nothing). Disabling the renderer counts as leaving the view. Deactivating its
// object or destroying it does not send (the object's behaviours are switched off by then); the
// renderer simply counts as not visible, so after reactivation it must be seen again before it
// can send. Changes within a frame are judged at the pass only. The calls are collected first and
// made after the walk, so a handler may create, destroy or switch anything.
// Only a renderer whose object has a behaviour hearing onNoLongerVisible when it was seen can
// send (one given its first listener later must be seen again first). When the backend draws no
// renderer (headless), the renderers on objects without such a behaviour are not judged at all:
// isVisible() reads false for them. The calls made are the same either way.
// Cost: judged renderers x cameras box tests; nothing allocated once the lists have grown.
#include <vector>

#include "platform/core/handle.h"
#include "platform/render/frustum.h"

namespace vt {

class Engine;
class RenderWorld;
class Renderer;

class VisibilityPass {
public:
    VisibilityPass();
    void run(Engine& engine, RenderWorld& world);

private:
    std::vector<Frustum> frustums_;
    std::vector<Ref<Renderer>> left_;
};

}  // namespace vt
