#pragma once
// The platform service overlays, over everything else: the banner or medium rectangle in its
// slot, then each overlay bottom first. Adverts are coloured cards with a headline, an "Ad"
// badge and an install button; rewarded ones show their countdown in the close control until
// watched; dialogs are white cards with their button where the close control is; a share result
// is such a card with the shared picture in its frame; the leaderboard is a full panel of its
// entries. Close controls, cards and pictures sit exactly where the overlay model says, so what
// the player sees is what a tap hits. Service pictures go to the GPU through the drawer's cache.
#include "platform/render/gl/gpu_cache.h"
#include "platform/render/gl/pixel_area.h"
#include "platform/render/gl/quad_batch.h"
#include "platform/render/gl/text_renderer.h"
#include "platform/services/service_overlay.h"
#include "platform/ui/canvas.h"

namespace vt {
class PlatformServices;
class BannerView;
}

namespace vt::gl {

class OverlayPass {
public:
    OverlayPass(QuadBatch& batch, TextRenderer& text, GpuCache& cache) : batch_(batch), text_(text), cache_(cache) {}
    void draw(PlatformServices& services, const PixelArea& game);

private:
    // Canvas rectangles and sizes to drawable pixels.
    Vec2 at(Vec2 canvas) const { return fit_.canvasToScreen(canvas); }
    void box(OverlayRect r, Color c, float radius);
    void text(std::string_view s, float size, OverlayRect r, Color c, bool bold = true,
              TextAlignment a = TextAlignment::Centre, bool shadow = false);
    void badge(Vec2 topLeft);
    void closeCross(OverlayRect r, int countdown);
    void button(OverlayRect r, std::string_view caption, Color c);

    void banner(const BannerView& b);
    void fullScreenAdvert(const ServiceOverlay& o);
    void dialog(const ServiceOverlay& o);
    void shareResult(const ServiceOverlay& o);
    void leaderboard(const ServiceOverlay& o);

    QuadBatch& batch_;
    TextRenderer& text_;
    GpuCache& cache_;
    CanvasFit fit_;
    PixelArea game_;
};

}  // namespace vt::gl
