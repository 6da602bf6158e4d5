#pragma once
// The 2D interface over the world: 3D texts first (each projected by the topmost camera that
// sees it), then the canvas's widgets in draw order. Sprites draw their picture tinted by their
// colour, cut to their fill amount and rotated about their pivot, with their caption on top;
// a sprite without a name is a plain rectangle; a button's face draws brighter while pressed.
// Labels draw their text in their rectangle, wrapped and shrunk to fit, with outline or shadow.
#include "platform/render/gl/gpu_cache.h"
#include "platform/render/gl/pixel_area.h"
#include "platform/render/gl/quad_batch.h"
#include "platform/render/gl/text_renderer.h"
#include "platform/render/render_backend.h"

namespace vt {
class UiRoot;
struct UiDrawItem;
class Text3D;
}

namespace vt::gl {

// Text in a box of drawable pixels, aligned horizontally and centred vertically; effect draws
// first: a shadow (offset below right) or an outline (the text grown on every side) of
// effectColour.
struct TextStyle {
    Color colour{1, 1, 1, 1};
    bool outline = false, shadow = false;
    Color effectColour{0, 0, 0, 1};
    float effectPixels = 2;
};
void drawText(QuadBatch& batch, TextRenderer& text, const TextImage& image, Vec2 boxMin, Vec2 boxMax,
              TextAlignment alignment, const TextStyle& style);

// A canvas rectangle drawn from min to max (drawable pixels) reaches the game area's edge on each
// side that lies at or past the canvas's own edge. The canvas keeps its shape, so on a screen of
// another shape it leaves a margin of a pixel or so, where a full-screen dim, backdrop or edge
// banner would leave a stray line of what lies beneath.
void reachGameEdges(Vec2 canvasMin, Vec2 canvasMax, Vec2 canvasSize, const PixelArea& game, Vec2& min, Vec2& max);

class UiPass {
public:
    UiPass(QuadBatch& batch, GpuCache& cache, TextRenderer& text) : batch_(batch), cache_(cache), text_(text) {}
    void draw(UiRoot& ui, const FrameView& frame, const PixelArea& game);

private:
    void drawWorldText(const Text3D& t, const FrameView& frame, const PixelArea& game);
    void drawItem(const UiDrawItem& item, float scale);

    QuadBatch& batch_;
    GpuCache& cache_;
    TextRenderer& text_;
    Vec2 screenToDrawable_{1, 1};
    Vec2 offset_{0};
    PixelArea game_;
};

}  // namespace vt::gl
