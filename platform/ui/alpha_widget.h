#pragma once
// A group alpha: multiplies the alpha of every widget on its object and below it. Not drawn.
// Float property "alpha" (tweens fade whole popups with it).
#include "platform/core/object.h"
#include "platform/tween/float_properties.h"

namespace vt {

class AlphaWidget : public Component, public FloatProperties {
public:
    explicit AlphaWidget(float alpha = 1) : alpha(alpha) {
        exposeProperty("alpha", [this] { return this->alpha; }, [this](float v) { this->alpha = v; });
    }
    float alpha = 1;
};

}  // namespace vt
