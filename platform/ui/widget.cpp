/*
 * Derives a widget's rectangle, alpha and pointer behaviour from its scene object on every call,
 * with nothing cached, so moving or fading a parent shows at once. The checks build on each other:
 * isPointerTarget() needs isShown(), which needs effectiveAlpha(). Float properties are also
 * reachable by name through an object's components.
 */
#include "platform/ui/widget.h"

#include <cmath>

#include "platform/core/engine.h"
#include "platform/ui/alpha_widget.h"
#include "platform/ui/button.h"
#include "platform/ui/property_by_name.h"
#include "platform/ui/ui_root.h"

namespace vt {

UiRect Widget::canvasRect() const {
    const SceneObject& o = object();
    const Vec3 p = o.position();
    const Vec3 s = o.lossyScale();
    // The absolute scale keeps min below max on a mirrored object: width 100, scale -2, centre
    // pivot and x 10 give -90 to 110.
    const Vec2 extent = size * Vec2(std::abs(s.x), std::abs(s.y));
    const Vec2 min = Vec2(p) - pivot * extent;
    return {min, min + extent};
}

float Widget::rotationDegrees() const {
    const Vec3 e = object().eulerAngles();
    return e.z;
}

float Widget::effectiveAlpha() const {
    float alpha = colour.a;
    // Groups multiply: colour alpha 0.5 under a group at 0.5 gives 0.25, and a single enabled
    // group at 0 hides everything below it.
    for (const SceneObject* o = &object(); o; o = o->parent())
        if (const auto* group = o->get<AlphaWidget>(); group && group->isActiveAndEnabled()) alpha *= group->alpha;
    return alpha;
}

bool Widget::isShown() const { return isActiveAndEnabled() && effectiveAlpha() > 0; }

bool Widget::isPointerTarget() const {
    if (!isShown()) return false;
    const Vec2 s = canvasRect().size();
    if (s.x <= 0 || s.y <= 0) return false;
    if (catchesPointer) return true;
    // Only a button's face takes the pointer for it; a caption beside it lets taps through.
    const Button* b = object().get<Button>();
    return b && b->isActiveAndEnabled() && b->face() == this;
}

Widget::Widget() {
    exposeProperty("alpha", [this] { return colour.a; }, [this](float v) { colour.a = v; });
}

void Widget::onAttached() { engine().module<UiRoot>().addWidget(*this); }
void Widget::onDetached() { engine().module<UiRoot>().removeWidget(*this); }

namespace {
const FloatProperties::Property* findOn(const SceneObject& object, std::string_view name) {
    // The first component in order that exposes the name wins, so a second one with the same
    // property is never reached.
    for (const auto& c : object.components())
        if (const auto* p = dynamic_cast<const FloatProperties*>(c.get()); p && !c->isBeingDestroyed())
            if (const auto* property = p->findProperty(name)) return property;
    return nullptr;
}
}  // namespace

std::optional<float> readFloatProperty(const SceneObject& object, std::string_view name) {
    const auto* p = findOn(object, name);
    return p ? std::optional<float>(p->get()) : std::nullopt;
}

bool writeFloatProperty(SceneObject& object, std::string_view name, float value) {
    const auto* p = findOn(object, name);
    if (p) p->set(value);
    return p != nullptr;
}

}  // namespace vt
