#pragma once
// Numbers of an interface component that tweens and content reach by name ("alpha", "value",
// "fillAmount"). An unknown name reads as nothing and writes are refused.
#include <optional>
#include <string_view>

namespace vt {

class SceneObject;

class FloatProperties {
public:
    virtual ~FloatProperties() = default;
    virtual std::optional<float> floatProperty(std::string_view name) const = 0;
    virtual bool setFloatProperty(std::string_view name, float value) = 0;
};

// The first component of the object that knows the name; nothing (and false) otherwise.
std::optional<float> readFloatProperty(const SceneObject& object, std::string_view name);
bool writeFloatProperty(SceneObject& object, std::string_view name, float value);

}  // namespace vt
