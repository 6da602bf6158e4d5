/*
 * Keeps the registered widgets and 3D texts, and works out from them what to draw and what lies
 * under a point. The ray cast and the draw list both rebuild the order through sortShown(), which
 * compacts the registries, walks the scene trees that hold active widgets and sorts by depth. The
 * draw list reads that order forwards, the ray cast backwards. The working vectors are members
 * reused between calls, so a new call overwrites the previous result.
 */
#include "platform/ui/ui_root.h"

#include <algorithm>

#include "platform/input/input.h"
#include "platform/render/render_world.h"
#include "platform/ui/button.h"
#include "platform/ui/sprite.h"
#include "platform/ui/text3d.h"
#include "platform/ui/widget.h"

namespace vt {

UiRoot::UiRoot(Engine& engine) : input_(&engine.module<Input>()), render_(&engine.module<RenderWorld>()) {
    widgets_.reserve(256);
    order_.reserve(256);
    drawList_.reserve(256);
    roots_.reserve(16);
    walk_.reserve(256);
}

CanvasFit UiRoot::fit() const {
    const Screen& s = render_->screen();
    return CanvasFit::forScreen({float(s.width), float(s.height)});
}

void UiRoot::addWidget(Widget& w) {
    widgets_.push_back(&w);
    ++widgetsRevision_;
}
void UiRoot::addText(Text3D& t) { texts_.push_back(&t); }

void UiRoot::removeWidget(Widget& w) {
    ++widgetsRevision_;
    // The slot is nulled rather than erased, so the other entries keep their places until tidy()
    // compacts the list at the next sort.
    if (auto it = std::find(widgets_.begin(), widgets_.end(), &w); it != widgets_.end()) {
        *it = nullptr;
        untidy_ = true;
    }
}

// Until the next sortShown(), texts() can still hold the null left here, so its readers must check
// each entry.
void UiRoot::removeText(Text3D& t) {
    if (auto it = std::find(texts_.begin(), texts_.end(), &t); it != texts_.end()) {
        *it = nullptr;
        untidy_ = true;
    }
}

void UiRoot::tidy() {
    if (!untidy_) return;
    std::erase(widgets_, nullptr);
    std::erase(texts_, nullptr);
    untidy_ = false;
}

void UiRoot::sortShown() {
    tidy();
    roots_.clear();
    for (Widget* w : widgets_) {
        if (!w || !w->isActiveAndEnabled()) continue;
        SceneObject* root = &w->object().root();
        if (std::find(roots_.begin(), roots_.end(), root) == roots_.end()) roots_.push_back(root);
    }
    order_.clear();
    int sequence = 0;
    for (SceneObject* root : roots_) {
        walk_.clear();
        walk_.push_back(root);
        while (!walk_.empty()) {
            SceneObject* o = walk_.back();
            walk_.pop_back();
            // Skipping an object here also skips its whole subtree, since its children are never
            // pushed.
            if (!o->activeInHierarchy() || o->isBeingDestroyed()) continue;
            for (const auto& c : o->components())
                if (auto* w = dynamic_cast<Widget*>(c.get()); w && w->isShown()) order_.push_back({w, sequence++});
            // Reversed, so the first child is walked first.
            for (auto it = o->children().rbegin(); it != o->children().rend(); ++it) walk_.push_back(*it);
        }
    }
    // std::sort does not keep equal elements in order, so the walk's sequence breaks ties: depths
    // 1, 0, 1 with sequences 0, 1, 2 come out as sequences 1, 0, 2.
    std::sort(order_.begin(), order_.end(), [](const Ordered& a, const Ordered& b) {
        return a.widget->depth != b.widget->depth ? a.widget->depth < b.widget->depth : a.sequence < b.sequence;
    });
}

UiHit UiRoot::uiRaycast(Vec2 screenPoint, bool anyWidget) {
    sortShown();
    const Vec2 p = screenToCanvas(screenPoint);
    for (auto it = order_.rbegin(); it != order_.rend(); ++it) {
        Widget* w = it->widget;
        if (!(anyWidget || w->isPointerTarget())) continue;
        if (w->canvasRect().contains(p)) return {w, &w->object()};
    }
    return {};
}

Button* UiRoot::buttonAt(Vec2 screenPoint) {
    const UiHit hit = uiRaycast(screenPoint);
    if (!hit) return nullptr;
    Button* b = hit.object->get<Button>();
    // The topmost hit may be a widget that only catches the pointer; the result is then null, and
    // no button beneath it is tried.
    return b && b->isActiveAndEnabled() && b->face() == hit.widget ? b : nullptr;
}

const std::vector<UiDrawItem>& UiRoot::drawList() {
    sortShown();
    const CanvasFit f = fit();
    drawList_.clear();
    for (const Ordered& o : order_) {
        const Widget* w = o.widget;
        UiDrawItem item{w, w->canvasRect(), {}, w->effectiveAlpha(), w->rotationDegrees(), nullptr};
        // A sprite with an empty name skips the lookup and stays in the list with a null sprite.
        if (const auto* s = dynamic_cast<const Sprite*>(w); s && !s->spriteName.empty()) {
            item.sprite = atlas_.findForDisplay(s->spriteName);
            if (!item.sprite) continue;
        }
        item.screenRect = f.canvasToScreen(item.canvasRect);
        drawList_.push_back(item);
    }
    return drawList_;
}

std::vector<std::shared_ptr<const LazyPicture>> UiRoot::scenePictures() const {
    std::vector<std::shared_ptr<const LazyPicture>> out;
    for (const Widget* w : widgets_) {
        // Removed widgets may still be null here, as this const method cannot tidy; dynamic_cast
        // passes null through and the next test skips it.
        const auto* s = dynamic_cast<const Sprite*>(w);
        if (!s || s->spriteName.empty()) continue;
        const SpriteInfo* info = atlas_.find(s->spriteName);
        if (info && !info->pixels && info->picture) out.push_back(info->picture);
    }
    // Sorting by pointer puts shared pictures side by side, which unique needs to drop the
    // repeats.
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

void UiRoot::beginFrame(Engine&) { pointer_.run(*this, *input_); }

}  // namespace vt
