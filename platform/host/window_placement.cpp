#include "platform/host/window_placement.h"

namespace vt {
namespace {

bool atLeastMinimum(PixelSize s) {
    return s.width >= kMinimumWindowSize.width && s.height >= kMinimumWindowSize.height;
}

bool fits(PixelSize s, const PixelRect& display) { return s.width <= display.width && s.height <= display.height; }

// The display holding the rectangle's centre and its top edge, or null.
const PixelRect* displayHolding(const PixelRect& r, const std::vector<PixelRect>& usable) {
    // 64-bit sums: a damaged store may hold any 32-bit numbers.
    const long long cx = (long long)r.x + r.width / 2, cy = (long long)r.y + r.height / 2;
    for (const PixelRect& d : usable) {
        const auto in = [&d](long long px, long long py) {
            return px >= d.x && py >= d.y && px < (long long)d.x + d.width && py < (long long)d.y + d.height;
        };
        if (in(cx, cy) && in(cx, r.y)) return &d;
    }
    return nullptr;
}

}  // namespace

WindowOpening placeWindow(const std::optional<WindowPlacement>& remembered, PixelSize asked,
                          const std::vector<PixelRect>& usable) {
    const PixelRect primary = usable.empty() ? PixelRect{} : usable.front();
    const bool askedSize = asked.width > 0 && asked.height > 0;
    WindowOpening o;
    o.size = askedSize ? asked : chooseWindowSize({primary.width, primary.height});
    if (!remembered) return o;
    o.fullscreen = remembered->fullscreen;
    const PixelRect& r = remembered->windowed;
    const PixelSize saved{r.width, r.height};
    const PixelRect* home = displayHolding(r, usable);
    if (!home) {
        // Off every display: the size may still do, centred.
        bool fitsSomewhere = false;
        for (const PixelRect& d : usable) fitsSomewhere = fitsSomewhere || fits(saved, d);
        if (!askedSize && atLeastMinimum(saved) && fitsSomewhere) o.size = saved;
        return o;
    }
    // Too big (or too small) for its display now: the default size and placement.
    if (!atLeastMinimum(saved) || !fits(saved, *home)) return o;
    if (!askedSize) o.size = saved;
    // The position only where the window, at the size it opens with, stays on that display.
    if (fits(o.size, *home) && displayHolding({r.x, r.y, o.size.width, o.size.height}, usable) == home)
        o.position = PixelPoint{r.x, r.y};
    return o;
}

}  // namespace vt
