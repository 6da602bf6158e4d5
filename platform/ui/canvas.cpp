/*
 * Works out the letterbox: a 1280 x 1136 screen gives the default canvas scale 1 and offset (320,
 * 0).
 */
#include "platform/ui/canvas.h"

#include <algorithm>

namespace vt {

CanvasFit CanvasFit::forScreen(Vec2 screen, Vec2 canvas) {
    CanvasFit fit;
    if (screen.x <= 0 || screen.y <= 0 || canvas.x <= 0 || canvas.y <= 0) return fit;
    fit.scale = std::min(screen.x / canvas.x, screen.y / canvas.y);
    fit.offset = (screen - canvas * fit.scale) * 0.5f;
    return fit;
}

}  // namespace vt
