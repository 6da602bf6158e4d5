#include "platform/render/gl/focus_outline.h"

#include <algorithm>
#include <cmath>

namespace vt::gl {
namespace {

// A frame of `width` pixels just inside [min, max]: four rectangles that do not overlap.
void frame(QuadBatch& batch, Vec2 min, Vec2 max, float width, Color colour) {
    batch.rect({min.x, max.y - width}, max, colour);
    batch.rect(min, {max.x, min.y + width}, colour);
    batch.rect({min.x, min.y + width}, {min.x + width, max.y - width}, colour);
    batch.rect({max.x - width, min.y + width}, {max.x, max.y - width}, colour);
}

}  // namespace

void recordFocusOutline(QuadBatch& batch, Vec2 min, Vec2 max, const PixelArea& game) {
    if (game.width <= 0 || game.height <= 0 || !(max.x > min.x) || !(max.y > min.y)) return;
    // Sized to the game area, so it looks the same in any window: 5 pixels of band at 960 tall.
    const float band = std::max(2.0f, std::round(float(game.height) / 200.0f));
    const float rim = std::max(1.0f, std::round(band / 2.0f));
    const float gap = band;  // between the target and the ring
    const float reach = gap + rim + band + rim;
    const Vec2 lo = game.min(), hi = game.max();
    Vec2 a{std::max(lo.x, min.x - reach), std::max(lo.y, min.y - reach)};
    Vec2 b{std::min(hi.x, max.x + reach), std::min(hi.y, max.y + reach)};
    const float frameWidth = 2 * (rim + band + rim);
    if (b.x - a.x <= frameWidth || b.y - a.y <= frameWidth) return;
    // Both a touch see-through: one kind of quad, so the eight share one draw (an opaque band
    // would be drawn apart, some of it before the world).
    const Color dark{0.04f, 0.04f, 0.08f, 0.85f};
    const Color bright{1.0f, 0.84f, 0.1f, 0.97f};
    frame(batch, a, b, rim, dark);
    a += Vec2(rim);
    b -= Vec2(rim);
    frame(batch, a, b, band, bright);
    a += Vec2(band);
    b -= Vec2(band);
    frame(batch, a, b, rim, dark);
}

}  // namespace vt::gl
