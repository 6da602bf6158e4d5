#pragma once
// Reading and writing an interface component's numbers by name ("alpha", "value", "fillAmount"),
// the same names tweens use (platform/tween/float_properties.h).
#include <optional>
#include <string_view>

#include "platform/tween/float_properties.h"

namespace vt {

class SceneObject;

// The first component of the object that has the name; nothing (and false) otherwise.
std::optional<float> readFloatProperty(const SceneObject& object, std::string_view name);
bool writeFloatProperty(SceneObject& object, std::string_view name, float value);

}  // namespace vt
