#pragma once
// The interface module: the widgets and 3D texts in play, the sprite atlas, the canvas's fit on
// the render world's screen, the 2D ray cast, the draw list and the pointer dispatch.
//
// Stage: beginFrame, after Input's (this module creates Input first, and modules run in creation
// order), turns the frame's pointer events into presses and clicks (button.h). Clicks are
// dispatched whatever the time scale, so a paused game's buttons work.
#include <vector>

#include "platform/core/engine.h"
#include "platform/ui/canvas.h"
#include "platform/ui/pointer_dispatch.h"
#include "platform/ui/sprite_atlas.h"

namespace vt {

class Input;
class RenderWorld;
class Widget;
class Button;
class Text3D;

struct UiHit {
    Widget* widget = nullptr;
    SceneObject* object = nullptr;
    explicit operator bool() const { return widget != nullptr; }
};

struct UiDrawItem {
    const Widget* widget = nullptr;
    UiRect canvasRect;
    UiRect screenRect;       // pixels, origin bottom-left
    float alpha = 1;         // effective (groups applied)
    float rotationDegrees = 0;
    const SpriteInfo* sprite = nullptr;  // for sprites with a name the atlas knows
};

class UiRoot : public EngineModule {
public:
    explicit UiRoot(Engine& engine);

    SpriteAtlas& atlas() { return atlas_; }
    const SpriteAtlas& atlas() const { return atlas_; }

    // The canvas on the render world's current screen.
    CanvasFit fit() const;
    Vec2 canvasToScreen(Vec2 canvasPoint) const { return fit().canvasToScreen(canvasPoint); }
    Vec2 screenToCanvas(Vec2 screenPoint) const { return fit().screenToCanvas(screenPoint); }

    // The topmost pointer target (widget.h) under a screen point; with anyWidget, the topmost
    // shown widget of any kind.
    UiHit uiRaycast(Vec2 screenPoint, bool anyWidget = false);
    // The enabled button whose face is the topmost pointer target under the point, or null.
    Button* buttonAt(Vec2 screenPoint);

    // Shown widgets in draw order, ready for the drawer. Sprites whose name the atlas does not know
    // are left out (and logged once per name); listing paints no picture. Valid until the
    // interface next changes.
    const std::vector<UiDrawItem>& drawList();
    // The pictures of every sprite in the scene, shown or hidden, that the atlas paints, each
    // once: for a drawer that paints ahead what the scene may show.
    std::vector<std::shared_ptr<const LazyPicture>> scenePictures() const;
    // Changes whenever a widget comes or goes.
    uint64_t widgetsRevision() const { return widgetsRevision_; }
    const std::vector<Text3D*>& texts() const { return texts_; }

    void beginFrame(Engine& engine) override;

    // For the components themselves.
    void addWidget(Widget& w);
    void removeWidget(Widget& w);
    void addText(Text3D& t);
    void removeText(Text3D& t);

private:
    void tidy();
    // Fills order_ with shown widgets, bottom first.
    void sortShown();

    struct Ordered {
        Widget* widget;
        int sequence;
    };
    Input* input_;
    RenderWorld* render_;
    SpriteAtlas atlas_;
    PointerDispatch pointer_;
    std::vector<Widget*> widgets_;
    uint64_t widgetsRevision_ = 0;
    std::vector<Text3D*> texts_;
    bool untidy_ = false;
    std::vector<SceneObject*> roots_, walk_;
    std::vector<Ordered> order_;
    std::vector<UiDrawItem> drawList_;
};

}  // namespace vt
