#pragma once
// A group alpha: multiplies the alpha of every widget on its object and below it. Not drawn.
// Float property "alpha" (tweens fade whole popups with it).
#include "platform/core/object.h"
#include "platform/ui/float_properties.h"

namespace vt {

class AlphaWidget : public Component, public FloatProperties {
public:
    explicit AlphaWidget(float alpha = 1) : alpha(alpha) {}
    float alpha = 1;

    std::optional<float> floatProperty(std::string_view name) const override {
        if (name == "alpha") return alpha;
        return std::nullopt;
    }
    bool setFloatProperty(std::string_view name, float value) override {
        if (name != "alpha") return false;
        alpha = value;
        return true;
    }
};

}  // namespace vt
