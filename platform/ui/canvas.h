#pragma once
// The interface's reference canvas: 640 x 1136 units, portrait, origin at the bottom-left, y up.
// On screen it is letterboxed: scaled uniformly by the largest factor that fits the whole canvas
// on the screen, and centred; the bars left over on two sides belong to no widget.
#include "platform/core/math.h"

namespace vt {

struct UiRect {
    Vec2 min{0};
    Vec2 max{0};
    Vec2 size() const { return max - min; }
    Vec2 centre() const { return (min + max) * 0.5f; }
    bool contains(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
};

struct CanvasFit {
    static constexpr Vec2 kReferenceSize{640, 1136};

    float scale = 1;     // screen pixels per canvas unit
    Vec2 offset{0};      // screen position of the canvas origin

    static CanvasFit forScreen(Vec2 screenSize, Vec2 canvasSize = kReferenceSize);
    Vec2 canvasToScreen(Vec2 canvasPoint) const { return offset + canvasPoint * scale; }
    Vec2 screenToCanvas(Vec2 screenPoint) const { return (screenPoint - offset) / scale; }
    UiRect canvasToScreen(const UiRect& r) const { return {canvasToScreen(r.min), canvasToScreen(r.max)}; }
};

}  // namespace vt
