/*
 * Delivers clicks and press changes to behaviours by method name. A click first reaches the
 * button's own object, then the bound calls in the order they were bound. The press hook runs only
 * when the state flips, which gives HoldButton one start and one end call per hold. Handlers run
 * at once, inside these loops.
 */
#include "platform/ui/button.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/ui/widget.h"

namespace vt {
namespace {
// Every behaviour of the object that has the method, each call guarded on its own.
void callOnObject(SceneObject& o, const char* method) {
    Engine& engine = o.engine();
    // Behaviours added by a handler wait for the next call; the second bound covers components it
    // removed.
    const std::size_t count = o.components().size();
    for (std::size_t i = 0; i < count && i < o.components().size(); ++i) {
        auto* b = dynamic_cast<Behaviour*>(o.components()[i].get());
        if (b && !b->isBeingDestroyed() && b->hasMethod(method))
            engine.guarded(*b, method, [b, method] { b->callByName(method); });
    }
}
}  // namespace

void Button::bindClick(Behaviour& target, std::string method) {
    // A missing method only warns; the call is bound all the same.
    if (!target.hasMethod(method))
        logWarning(object().name(), ": button bound to '", method, "', which ", target.object().name(), "'s ",
                   target.typeName(), " does not have");
    bound_.push_back({Ref<Behaviour>(target), std::move(method)});
}

Widget* Button::face() const { return object().get<Widget>(); }

void Button::setPressed(bool on) {
    if (pressed_ == on) return;
    pressed_ = on;
    pressChanged(on);
}

void Button::click() {
    ++clicks_;
    callOnObject(object(), kClickMethod);
    const std::size_t count = bound_.size();
    for (std::size_t i = 0; i < count && i < bound_.size(); ++i) {
        Behaviour* t = bound_[i].target.get();
        // The entry of a vanished target stays in the list and is skipped.
        if (!t || t->isBeingDestroyed()) continue;
        const std::string method = bound_[i].method;  // the call may rebind
        engine().guarded(*t, method.c_str(), [t, &method] { t->callByName(method); });
    }
}

void HoldButton::pressChanged(bool on) { callOnObject(object(), on ? kHoldStartMethod : kHoldEndMethod); }

}  // namespace vt
