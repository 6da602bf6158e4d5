/*
 * Tests the bounds of each judged renderer against the frustums of the active cameras, stores the
 * answer on the renderer, and afterwards tells the behaviours of those that left the view. The
 * state carried from pass to pass is the renderer's armed_ flag; both lists are refilled on each
 * run.
 */
#include "platform/render/visibility_pass.h"

#include "platform/core/engine.h"
#include "platform/render/camera.h"
#include "platform/render/render_world.h"
#include "platform/render/renderer.h"

namespace vt {

// Starting capacity only: run() clears the lists instead of replacing them, so they keep whatever
// size they grow to.
VisibilityPass::VisibilityPass() {
    frustums_.reserve(8);
    left_.reserve(64);
}

void VisibilityPass::run(Engine& engine, RenderWorld& world) {
    frustums_.clear();
    for (Camera* c : world.cameras())
        if (c && c->isActiveAndEnabled()) frustums_.push_back(c->frustum());

    // With nothing to draw, only renderers whose object can hear the answer are judged.
    const bool judgeAll = world.backend().drawsRenderers();
    left_.clear();
    for (Renderer* r : world.renderers()) {
        if (!r) continue;
        SceneObject& o = r->object();
        const bool heard = o.visibilityListeners() > 0;
        if (!judgeAll && !heard) {
            r->visible_ = r->armed_ = false;
            continue;
        }
        if (r->isBeingDestroyed() || !o.activeInHierarchy()) {
            r->visible_ = r->armed_ = false;
            continue;
        }
        bool seen = false;
        if (r->enabled() && r->mesh()) {
            const Aabb bounds = r->worldBounds();
            for (const Frustum& f : frustums_)
                if (f.intersects(bounds)) {
                    seen = true;
                    break;
                }
        }
        // armed_ still holds the last pass's answer here, so this test must come before the
        // assignment below. That assignment then turns it false, which keeps one departure from
        // being collected twice.
        if (r->armed_ && !seen) left_.push_back(Ref<Renderer>(r));
        r->visible_ = seen;
        r->armed_ = seen && heard;
    }

    for (const Ref<Renderer>& ref : left_) {
        Renderer* r = ref.get();
        // A handler called earlier in this loop may have destroyed this renderer.
        if (!r || r->isBeingDestroyed()) continue;
        SceneObject& o = r->object();
        // A handler may add components; those added now are not told.
        const std::size_t count = o.components().size();
        // Walked by index and checked against the current size too, because a handler can grow or
        // shrink the list while it is walked.
        for (std::size_t i = 0; i < count && i < o.components().size(); ++i) {
            auto* b = detail::castComponent<Behaviour>(o.components()[i].get());
            if (b && b->isActiveAndEnabled()) engine.guarded(*b, "onNoLongerVisible", [b] { b->onNoLongerVisible(); });
        }
    }
}

}  // namespace vt
