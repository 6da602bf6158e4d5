/*
 * Keeps getter and setter pairs in the order they were exposed; a lookup returns the first exact
 * match, so a repeated name stays hidden.
 */
#include "platform/tween/float_properties.h"

namespace vt {

const FloatProperties::Property* FloatProperties::findProperty(std::string_view name) const {
    for (const Property& p : properties_)
        if (p.name == name) return &p;
    return nullptr;
}

void FloatProperties::exposeProperty(std::string name, std::function<float()> get, std::function<void(float)> set) {
    properties_.push_back({std::move(name), std::move(get), std::move(set)});
}

}  // namespace vt
