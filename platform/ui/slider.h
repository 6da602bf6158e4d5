#pragma once
// A value 0..1 shown by a foreground sprite's fill amount (bars, loading gauges). Not drawn
// itself. Float property "value".
#include "platform/core/handle.h"
#include "platform/core/object.h"
#include "platform/tween/float_properties.h"
#include "platform/ui/sprite.h"

namespace vt {

class Slider : public Component, public FloatProperties {
public:
    Slider();
    Ref<Sprite> foreground;

    float value() const { return value_; }
    // Clamped to 0..1 and passed to the foreground at once.
    void setValue(float v);

private:
    float value_ = 1;
};

}  // namespace vt
