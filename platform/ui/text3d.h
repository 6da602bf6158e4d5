#pragma once
// Text in the world (a text mesh): the drawer lays it out in the object's local x-y plane,
// facing -z like a quad (mesh_shapes.h), `characterSize` world units per font unit, placed by
// its anchor at the object's origin. The model only; the ride kit shows numbers in it.
#include <string>

#include "platform/core/object.h"

namespace vt {

enum class TextAnchor { TopLeft, TopCentre, TopRight, MiddleLeft, MiddleCentre, MiddleRight, BottomLeft, BottomCentre, BottomRight };

class Text3D : public Component {
public:
    Text3D() = default;
    explicit Text3D(std::string text) : text(std::move(text)) {}

    std::string text;
    int fontSize = 32;
    float characterSize = 0.1f;
    Color colour;
    TextAnchor anchor = TextAnchor::MiddleCentre;

protected:
    void onAttached() override;
    void onDetached() override;
};

// v rounded to the nearest whole number, ties to the even one (2.5 -> 2, 3.5 -> 4, -2.5 -> -2),
// whatever the floating-point rounding mode is.
double roundHalfToEven(double v);
// That number in decimal with no leading zeros, no sign for zero, all its digits however large;
// "NaN", "Infinity" and "-Infinity" for values that are not finite.
std::string formatRoundedWhole(float v);

}  // namespace vt
