#pragma once
// A rectangle of the drawable in pixels, origin bottom-left: the letterboxed game area and the
// cameras' viewports inside it.
#include "platform/render/gl/gl_counters.h"

#include "platform/core/math.h"

namespace vt::gl {

struct PixelArea {
    int x = 0, y = 0, width = 0, height = 0;
    Vec2 min() const { return {float(x), float(y)}; }
    Vec2 max() const { return {float(x + width), float(y + height)}; }
    bool operator==(const PixelArea&) const = default;
};

// Limits drawing to `area`. The scissor test is on only when the area leaves part of the
// drawable out: the software rasteriser clips every triangle crossing a scissor's edge against
// it, and a full-screen picture measured about a third slower under a scissor one pixel in.
inline void clipTo(const PixelArea& area, const PixelArea& drawable) {
    if (area == drawable) {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    glEnable(GL_SCISSOR_TEST);
    glScissor(area.x, area.y, area.width, area.height);
}

}  // namespace vt::gl
