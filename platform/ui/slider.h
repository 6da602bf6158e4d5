#pragma once
// A value 0..1 shown by a foreground sprite's fill amount (bars, loading gauges). Not drawn
// itself. Float property "value".
#include "platform/core/handle.h"
#include "platform/core/object.h"
#include "platform/ui/float_properties.h"
#include "platform/ui/sprite.h"

namespace vt {

class Slider : public Component, public FloatProperties {
public:
    Ref<Sprite> foreground;

    float value() const { return value_; }
    // Clamped to 0..1 and passed to the foreground at once.
    void setValue(float v);

    std::optional<float> floatProperty(std::string_view name) const override;
    bool setFloatProperty(std::string_view name, float value) override;

private:
    float value_ = 1;
};

}  // namespace vt
