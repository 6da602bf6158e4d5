/*
 * Looks up a behaviour's exposed methods by name and calls them. Timed calls, routines and
 * activity changes go on to the engine, which keeps those lists.
 */
#include "platform/core/behaviour.h"

#include "platform/core/engine.h"

namespace vt {

// A linear search where the first match wins. Since expose() only appends, an index found here
// stays valid for a scheduled call to keep.
int Behaviour::findMethod(std::string_view name) const {
    for (std::size_t i = 0; i < methods_.size(); ++i)
        if (methods_[i].name == name) return int(i);
    return -1;
}

bool Behaviour::callByName(std::string_view method, float argument) {
    const int i = findMethod(method);
    if (i < 0) return false;
    methods_[i].call(*this, argument);
    return true;
}

void Behaviour::schedule(std::string_view method, float delaySeconds) {
    engine().scheduleCall(*this, method, delaySeconds, 0, false);
}

void Behaviour::scheduleRepeating(std::string_view method, float delaySeconds, float intervalSeconds) {
    engine().scheduleCall(*this, method, delaySeconds, intervalSeconds, true);
}

// The empty name is not compared here: the true flag makes cancelCalls match on the owner alone.
void Behaviour::cancelScheduled() { engine().cancelCalls(*this, {}, true); }
void Behaviour::cancelScheduled(std::string_view method) { engine().cancelCalls(*this, method, false); }
bool Behaviour::isScheduled(std::string_view method) const { return engine().hasCall(*this, method); }

void Behaviour::startRoutine(Routine routine) { engine().startRoutine(*this, std::move(routine)); }
void Behaviour::stopRoutines() { engine().stopRoutines(*this); }

void Behaviour::onActivityChanged() { engine().refreshBehaviour(*this); }

}  // namespace vt
