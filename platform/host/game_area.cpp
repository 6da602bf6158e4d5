#include "platform/host/game_area.h"

#include <algorithm>
#include <cmath>

namespace vt {
namespace {
constexpr int kReferenceWidth = 640;
constexpr int kReferenceHeight = 1136;
}  // namespace

GameArea fitGameArea(PixelSize drawable) {
    if (drawable.width <= 0 || drawable.height <= 0) return {};
    GameArea a;
    // Compare in integers so a drawable of exactly the reference shape gets no bars at all.
    if (long(drawable.width) * kReferenceHeight > long(drawable.height) * kReferenceWidth) {
        a.height = drawable.height;
        a.width = int(std::lround(double(drawable.height) * kReferenceWidth / kReferenceHeight));
    } else {
        a.width = drawable.width;
        a.height = int(std::lround(double(drawable.width) * kReferenceHeight / kReferenceWidth));
    }
    a.width = std::max(a.width, 1);
    a.height = std::max(a.height, 1);
    // Bars under 1% of a side (the usual window sizes are a pixel off the shape) would be a stray
    // line, and clipping to them slows a software rasteriser; a stretch that small is invisible.
    if ((drawable.width - a.width) * 100 < drawable.width && (drawable.height - a.height) * 100 < drawable.height)
        return {0, 0, drawable.width, drawable.height};
    a.x = (drawable.width - a.width) / 2;
    a.y = (drawable.height - a.height) / 2;
    return a;
}

bool refitGameArea(PixelSize drawable, PixelSize& applied, GameArea& area) {
    const GameArea fitted = fitGameArea(drawable);
    if ((fitted == area && drawable == applied) || fitted.width <= 0 || fitted.height <= 0) return false;
    area = fitted;
    applied = drawable;
    return true;
}

Vec2 windowToGamePoint(Vec2 windowPoint, PixelSize window, PixelSize drawable, const GameArea& area) {
    const float sx = window.width > 0 ? float(drawable.width) / float(window.width) : 1.0f;
    const float sy = window.height > 0 ? float(drawable.height) / float(window.height) : 1.0f;
    const float px = windowPoint.x * sx;
    const float pyFromBottom = float(drawable.height) - windowPoint.y * sy;
    return {px - float(area.x), pyFromBottom - float(area.y)};
}

PixelSize chooseWindowSize(PixelSize usable) {
    static constexpr PixelSize kSizes[] = {{540, 960}, {450, 800}, {360, 640}};
    for (const PixelSize& s : kSizes)
        if (s.width <= usable.width && s.height <= usable.height) return s;
    return kSizes[2];
}

}  // namespace vt
