/*
 * Registers each 3D text with the UiRoot while it is attached, and turns floats into whole-number
 * text with ties going to even.
 */
#include "platform/ui/text3d.h"

#include <cmath>
#include <cstdio>

#include "platform/core/engine.h"
#include "platform/ui/ui_root.h"

namespace vt {

void Text3D::onAttached() { engine().module<UiRoot>().addText(*this); }
void Text3D::onDetached() { engine().module<UiRoot>().removeText(*this); }

double roundHalfToEven(double v) {
    if (!std::isfinite(v)) return v;
    const double down = std::floor(v);
    const double rest = v - down;  // exact for doubles this close together
    if (rest > 0.5) return down + 1;
    if (rest < 0.5) return down;
    // An exact tie: for -2.5, down is -3 and fmod gives -1, not 0, so the result is -2.
    return std::fmod(down, 2.0) == 0 ? down : down + 1;
}

std::string formatRoundedWhole(float v) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
    const double r = roundHalfToEven(double(v)) + 0.0;  // + 0.0 turns -0 into 0
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.0f", r);
    return buffer;
}

}  // namespace vt
