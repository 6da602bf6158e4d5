#pragma once
// Scene objects, their transforms and their components.
//
// The engine owns every scene object; an object owns its components and its place in the
// hierarchy (its children are destroyed with it). Code outside holds Ref<> handles.
// activeSelf is the object's own flag; activeInHierarchy is true when it and every ancestor are
// active. Activation changes run the behaviours' enable / disable hooks at once.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/core/handle.h"
#include "platform/core/math.h"

namespace vt {

class Behaviour;
class Engine;
class SceneObject;
struct Template;

enum class Space { Self, World };

class Component : public EngineObject {
public:
    SceneObject& object() const { return *object_; }
    inline Engine& engine() const;

    // The component's own switch (behaviours, colliders, renderers, widgets use it).
    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    // Enabled, and its object active in the hierarchy.
    inline bool isActiveAndEnabled() const;
    // Destroy was requested; it is carried out at the end of the frame.
    bool isBeingDestroyed() const { return destroying_; }

protected:
    Component() = default;
    // For engine components that register with a module.
    virtual void onAttached() {}
    virtual void onDetached() {}
    // Called whenever isActiveAndEnabled() may have changed.
    virtual void onActivityChanged() {}

private:
    friend class SceneObject;
    friend class Engine;
    SceneObject* object_ = nullptr;
    bool enabled_ = true;
    bool destroying_ = false;
};

namespace detail {
// Component lookups miss far more often than they hit, and dynamic_cast compares type names as
// strings on every miss. Its answer depends only on the component's exact type, so it is kept
// per exact type in a small table for each T (per thread: the tables are written on a miss).
struct CastAnswer {
    const std::type_info* type = nullptr;
    std::ptrdiff_t offset = 0;  // from the Component to the T inside it
    bool matches = false;
};
template <class T>
T* castComponent(Component* c) {
    constexpr std::size_t kSlots = 64;
    thread_local CastAnswer answers[kSlots];
    const std::type_info* type = &typeid(*c);
    CastAnswer& a = answers[(reinterpret_cast<std::uintptr_t>(type) >> 4) % kSlots];
    char* base = reinterpret_cast<char*>(c);
    if (a.type != type) {
        T* t = dynamic_cast<T*>(c);
        a = {type, t ? reinterpret_cast<char*>(t) - base : 0, t != nullptr};
        return t;
    }
    return a.matches ? reinterpret_cast<T*>(base + a.offset) : nullptr;
}

// Which per-frame hooks a behaviour type declares itself (or through a base between it and
// Behaviour). The engine walks only those behaviours in each pass, so a scene full of behaviours
// that do nothing per frame costs nothing per frame. Unsure cases (an overloaded or hidden hook)
// count as declared.
enum FrameHooks : unsigned char { kOnFrame = 1, kOnAfterFrame = 2, kOnNoLongerVisible = 4 };
template <class T>
constexpr unsigned char frameHooksOf() {
    if constexpr (!std::is_base_of_v<Behaviour, T>) {
        return 0;
    } else {
        unsigned char hooks = 0;
        if constexpr (requires { &T::onFrame; }) {
            if constexpr (!std::is_same_v<decltype(&T::onFrame), void (Behaviour::*)()>) hooks |= kOnFrame;
        } else {
            hooks |= kOnFrame;
        }
        if constexpr (requires { &T::onAfterFrame; }) {
            if constexpr (!std::is_same_v<decltype(&T::onAfterFrame), void (Behaviour::*)()>) hooks |= kOnAfterFrame;
        } else {
            hooks |= kOnAfterFrame;
        }
        if constexpr (requires { &T::onNoLongerVisible; }) {
            if constexpr (!std::is_same_v<decltype(&T::onNoLongerVisible), void (Behaviour::*)()>)
                hooks |= kOnNoLongerVisible;
        } else {
            hooks |= kOnNoLongerVisible;
        }
        return hooks;
    }
}
}  // namespace detail

class SceneObject final : public EngineObject {
public:
    ~SceneObject() override;

    Engine& engine() const { return *engine_; }
    Ref<SceneObject> ref() { return Ref<SceneObject>(this); }

    const std::string& name() const { return name_; }
    void setName(std::string name);
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool on);

    // Transform, local to the parent.
    Vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(Vec3 p) {
        localPosition_ = p;
        transformChanged();
    }
    Quat localRotation() const { return localRotation_; }
    void setLocalRotation(Quat q) {
        localRotation_ = glm::normalize(q);
        transformChanged();
    }
    Vec3 localEulerAngles() const { return toEulerDegrees(localRotation_); }
    void setLocalEulerAngles(Vec3 degrees) { setLocalRotation(eulerDegrees(degrees)); }
    Vec3 localScale() const { return localScale_; }
    void setLocalScale(Vec3 s) {
        localScale_ = s;
        transformChanged();
    }

    // Transform in the world.
    Vec3 position() const;
    void setPosition(Vec3 world);
    Quat rotation() const;
    void setRotation(Quat world);
    Vec3 eulerAngles() const { return toEulerDegrees(rotation()); }
    void setEulerAngles(Vec3 degrees) { setRotation(eulerDegrees(degrees)); }
    Vec3 lossyScale() const;
    const Mat4& localToWorld() const;
    // Changes whenever the world matrix is recomputed; caches keyed on it know they are stale.
    uint32_t worldVersion() const {
        if (worldStale_) refreshWorld();
        return worldVersion_;
    }
    // Asks the cache for what a frame's passes read and write first here (the pose, and the
    // children list that marking stale walks; the world matrix lies between them). Walks over many objects call it a few
    // places ahead: an object spans several cache lines, and a big scene's do not fit in cache.
    void prefetchFrameState() const {
        __builtin_prefetch(this, 0, 1);
        __builtin_prefetch(reinterpret_cast<const char*>(&children_ + 1) - 1, 0, 1);
    }
    Vec3 forward() const { return rotation() * kForward; }
    Vec3 right() const { return rotation() * kRight; }
    Vec3 up() const { return rotation() * kUp; }
    // Moves by delta, read along the object's own axes (Self) or the world's.
    void translate(Vec3 delta, Space space = Space::Self);
    // Turns by Euler degrees about the object's own axes (Self) or the world's.
    void rotate(Vec3 degrees, Space space = Space::Self);

    // Hierarchy.
    SceneObject* parent() const { return parent_; }
    // keepWorldPose keeps the world position and rotation (scale is kept locally).
    void setParent(SceneObject* parent, bool keepWorldPose = true);
    const std::vector<SceneObject*>& children() const { return children_; }
    // A direct child by name, or a path of names separated by '/'.
    SceneObject* findChild(std::string_view path) const;
    SceneObject& root();

    // Components.
    template <class T, class... Args>
    T& add(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& c = *owned;
        attach(std::move(owned), detail::frameHooksOf<T>());
        return c;
    }
    template <class T>
    T* get() const {
        for (auto& c : components_)
            if (auto* t = detail::castComponent<T>(c.get()); t && !c->destroying_) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getAll() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = detail::castComponent<T>(c.get()); t && !c->destroying_) out.push_back(t);
        return out;
    }
    // This object's and its descendants' components of type T, depth first.
    template <class T>
    std::vector<T*> getInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        collect<T>(out, includeInactive);
        return out;
    }
    template <class T>
    T* getInParents() const {
        for (const SceneObject* o = this; o; o = o->parent_)
            if (T* t = o->get<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Calls the named method on every behaviour of this object; no receiver is required.
    void sendByName(std::string_view method, float argument = 0);

    // The template this object was instantiated from (null for scene-built objects).
    const Template* sourceTemplate() const { return template_; }
    // Root objects marked so are kept when another scene is loaded.
    void keepAcrossScenes() { survivesSceneLoad_ = true; }
    bool survivesSceneLoad() const { return survivesSceneLoad_; }
    bool isBeingDestroyed() const { return destroying_; }
    // Behaviours attached here (enabled or not) whose type hears "no longer visible".
    unsigned visibilityListeners() const { return visibilityListeners_; }

private:
    friend class Engine;
    friend class Component;
    explicit SceneObject(Engine& engine, std::string name);
    void attach(std::unique_ptr<Component> component, unsigned char frameHooks);
    void refreshActivity(bool parentActive);
    // The world matrix and rotation are cached; a change marks this object and its subtree stale.
    // Invariant: a stale object's descendants are stale too, so marking can stop at one.
    // Inline: nearly every call finds the object stale already.
    void transformChanged() {
        if (!worldStale_) markStale();
    }
    void markStale();
    void refreshWorld() const;
    template <class T>
    void collect(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (auto& c : components_)
            if (auto* t = detail::castComponent<T>(c.get()); t && !c->destroying_) out.push_back(t);
        for (auto* child : children_) child->collect<T>(out, includeInactive);
    }

    // What every frame reads and writes comes first, so moving an object touches few cache lines;
    // names and bookkeeping follow.
    Engine* engine_;
    SceneObject* parent_ = nullptr;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool survivesSceneLoad_ = false;
    bool destroying_ = false;
    mutable bool worldStale_ = true;
    mutable uint32_t worldVersion_ = 0;
    unsigned visibilityListeners_ = 0;
    Vec3 localPosition_{0};
    Quat localRotation_{1, 0, 0, 0};
    Vec3 localScale_{1};
    mutable Quat worldRotation_{1, 0, 0, 0};
    mutable Mat4 worldMatrix_{1};
    std::vector<SceneObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
    std::string name_;
    std::string tag_ = "Untagged";
    const Template* template_ = nullptr;
    std::size_t index_ = 0;  // place in the engine's object list
    uint64_t creation_ = 0;  // how many objects the engine made before this one
};

// Inline: every pass of the frame asks these of each component it walks.
Engine& Component::engine() const { return *object_->engine_; }
bool Component::isActiveAndEnabled() const { return enabled_ && !destroying_ && object_->activeInHierarchy_; }

}  // namespace vt
