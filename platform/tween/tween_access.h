#pragma once
// How a tween reaches a property that is not part of a scene object's pose: a getter and a setter,
// plus the owner that keeps them valid. The tween ends quietly, without calling either again, once
// the owner is gone or being destroyed, so the functions may hold plain pointers into the owner.
#include <functional>

#include "platform/core/math.h"
#include "platform/core/object.h"

namespace vt {

// A scene object, or a component (then its object counts as the tween's object for cancelAll and
// isTweening).
struct TweenOwner {
    TweenOwner(SceneObject& o) : object(o) {}
    TweenOwner(Component& c) : object(c.object()), component(c) {}
    Ref<SceneObject> object;
    Ref<Component> component;
};

struct FloatAccess {
    TweenOwner owner;
    std::function<float()> get;
    std::function<void(float)> set;
};

struct ColorAccess {
    TweenOwner owner;
    std::function<Color()> get;
    std::function<void(Color)> set;
};

}  // namespace vt
