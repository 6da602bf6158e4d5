#pragma once
// A picture widget: a sprite from the atlas by name, tinted by its colour, optionally cut to a
// fill amount (gauges). An empty name draws a plain rectangle of the colour (fades, backdrops);
// a name the atlas does not know draws nothing, logged once per name, and the widget still takes
// the pointer if it is a button.
// Float properties: "alpha", "fillAmount".
#include <string>

#include "platform/ui/widget.h"

namespace vt {

enum class FillDirection { Horizontal, Vertical };

class Sprite : public Widget {
public:
    Sprite();
    explicit Sprite(std::string spriteName);

    std::string spriteName;
    FillDirection fillDirection = FillDirection::Horizontal;
    // Rounds a plain rectangle's corners, in canvas units (a picture keeps its own shape). The
    // body stays one solid colour, so an opaque one still hides the world beneath it.
    float cornerRadius = 0;

    float fillAmount() const { return fillAmount_; }
    // Clamped to 0..1: from the left (or bottom) edge, that share of the picture shows.
    void setFillAmount(float amount);

private:
    float fillAmount_ = 1;
};

}  // namespace vt
