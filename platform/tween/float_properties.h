#pragma once
// Named float properties of a component (a slider's "value", an alpha widget's "alpha"), so content
// can tween them by name. A component inherits FloatProperties next to Component and exposes its
// properties once, in its constructor.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vt {

class FloatProperties {
public:
    struct Property {
        std::string name;
        std::function<float()> get;
        std::function<void(float)> set;
    };

    virtual ~FloatProperties() = default;
    // The property of that exact name, or null.
    const Property* findProperty(std::string_view name) const;
    const std::vector<Property>& properties() const { return properties_; }

protected:
    void exposeProperty(std::string name, std::function<float()> get, std::function<void(float)> set);

private:
    std::vector<Property> properties_;
};

}  // namespace vt
