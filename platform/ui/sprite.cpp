/*
 * Registers the named numbers of Sprite and Slider, whose setters keep them within 0..1.
 */
#include "platform/ui/sprite.h"

#include <cmath>

#include "platform/ui/slider.h"

namespace vt {

namespace {
// NaN becomes 0 before the clamp, whose comparisons it could slip through.
float unit(float v) { return std::isnan(v) ? 0.0f : clampf(v, 0, 1); }
}  // namespace

Sprite::Sprite() {
    exposeProperty("fillAmount", [this] { return fillAmount_; }, [this](float v) { setFillAmount(v); });
}

Sprite::Sprite(std::string name) : Sprite() { spriteName = std::move(name); }

void Sprite::setFillAmount(float amount) { fillAmount_ = unit(amount); }

Slider::Slider() {
    exposeProperty("value", [this] { return value_; }, [this](float v) { setValue(v); });
}

void Slider::setValue(float v) {
    value_ = unit(v);
    // A foreground assigned later keeps its own fill until the next setValue.
    if (Sprite* s = foreground.get()) s->setFillAmount(value_);
}

}  // namespace vt
