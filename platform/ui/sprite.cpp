#include "platform/ui/sprite.h"

#include <cmath>

#include "platform/ui/slider.h"

namespace vt {

namespace {
float unit(float v) { return std::isnan(v) ? 0.0f : clampf(v, 0, 1); }
}  // namespace

void Sprite::setFillAmount(float amount) { fillAmount_ = unit(amount); }

std::optional<float> Sprite::floatProperty(std::string_view name) const {
    if (name == "fillAmount") return fillAmount_;
    return Widget::floatProperty(name);
}

bool Sprite::setFloatProperty(std::string_view name, float value) {
    if (name != "fillAmount") return Widget::setFloatProperty(name, value);
    setFillAmount(value);
    return true;
}

void Slider::setValue(float v) {
    value_ = unit(v);
    if (Sprite* s = foreground.get()) s->setFillAmount(value_);
}

std::optional<float> Slider::floatProperty(std::string_view name) const {
    if (name == "value") return value_;
    return std::nullopt;
}

bool Slider::setFloatProperty(std::string_view name, float v) {
    if (name != "value") return false;
    setValue(v);
    return true;
}

}  // namespace vt
