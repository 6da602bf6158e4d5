#pragma once
// Behaviours: the game's own components, driven by the engine's lifecycle hooks.
//
// Order, per behaviour: onCreated (once, when its object is first active in the hierarchy and the
// build that made it is complete), onEnabled (each time it becomes active and enabled),
// onStarted (once, before its first onFrame), then every frame onFrame and onAfterFrame; contact
// and visibility hooks as they happen; onDisabled (each time it stops being active and enabled,
// and before destruction); onDestroyed (once).
//
// Methods by name: a behaviour lists, in its constructor, the methods that may be scheduled,
// sent or called back by name (no arguments, or one float). Unknown names are ignored when no
// receiver is required.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/routine.h"

namespace vt {

class Collider;
struct Collision;

class Behaviour : public Component {
public:
    virtual void onCreated() {}
    virtual void onEnabled() {}
    virtual void onStarted() {}
    virtual void onFrame() {}
    virtual void onAfterFrame() {}
    virtual void onTriggerEntered(Collider& /*other*/) {}
    virtual void onTriggerLeft(Collider& /*other*/) {}
    virtual void onCollided(const Collision& /*collision*/) {}
    virtual void onNoLongerVisible() {}
    virtual void onDisabled() {}
    virtual void onDestroyed() {}

    // Name used in log lines.
    virtual std::string_view typeName() const { return "Behaviour"; }

    // Calls an exposed method now. Returns false when this behaviour has no such method.
    bool callByName(std::string_view method, float argument = 0);
    bool hasMethod(std::string_view method) const { return findMethod(method) >= 0; }

    // Scheduled calls of this behaviour's own methods, in scaled game time. They keep running
    // while the behaviour is disabled and end with its object.
    void schedule(std::string_view method, float delaySeconds);
    void scheduleRepeating(std::string_view method, float delaySeconds, float intervalSeconds);
    void cancelScheduled();
    void cancelScheduled(std::string_view method);
    bool isScheduled(std::string_view method) const;

    // Starts a routine owned by this behaviour: it runs up to its first wait at once.
    void startRoutine(Routine routine);
    void stopRoutines();

    bool hasStarted() const { return started_; }

protected:
    template <class T>
    void expose(std::string name, void (T::*method)()) {
        methods_.push_back({std::move(name), [method](Behaviour& b, float) { (static_cast<T&>(b).*method)(); }});
    }
    template <class T>
    void expose(std::string name, void (T::*method)(float)) {
        methods_.push_back({std::move(name), [method](Behaviour& b, float a) { (static_cast<T&>(b).*method)(a); }});
    }

private:
    friend class Engine;
    struct NamedMethod {
        std::string name;
        std::function<void(Behaviour&, float)> call;
    };
    int findMethod(std::string_view name) const;
    void onActivityChanged() final;

    std::vector<NamedMethod> methods_;
    bool created_ = false;
    bool started_ = false;
    bool live_ = false;          // onEnabled ran and onDisabled has not
    bool inStartQueue_ = false;
    bool hearsVisibility_ = false;  // counted in its object's visibility listeners
    std::size_t listIndex_ = 0;  // place in the engine's behaviour list
    // Places in the engine's onFrame and onAfterFrame lists, or kNotListed.
    static constexpr std::size_t kNotListed = ~std::size_t(0);
    std::size_t frameIndex_ = kNotListed;
    std::size_t afterFrameIndex_ = kNotListed;
};

}  // namespace vt
