#pragma once
// A rectangle of the drawable in pixels, origin bottom-left: the letterboxed game area and the
// cameras' viewports inside it.
#include "platform/core/math.h"

namespace vt::gl {

struct PixelArea {
    int x = 0, y = 0, width = 0, height = 0;
    Vec2 min() const { return {float(x), float(y)}; }
    Vec2 max() const { return {float(x + width), float(y + height)}; }
};

}  // namespace vt::gl
