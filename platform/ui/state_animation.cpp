/*
 * Plays named sets of tweens on one object. Starting a state cancels the tweens of the previous
 * one, then starts all its steps together, so their order in time comes only from their delays.
 * The ids of the started tweens are kept, both to cancel them and to tell whether the state is
 * still playing.
 */
#include "platform/ui/state_animation.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/tween/tween_system.h"

namespace vt {

AnimationStep AnimationStep::alpha(float to, float seconds, float delay, Ease e) {
    // Alpha travels in x; play reads only that part for this channel.
    return {Channel::Alpha, Vec3(to, 0, 0), seconds, delay, e};
}
AnimationStep AnimationStep::scale(Vec3 to, float seconds, float delay, Ease e) {
    return {Channel::Scale, to, seconds, delay, e};
}
AnimationStep AnimationStep::position(Vec3 to, float seconds, float delay, Ease e) {
    return {Channel::Position, to, seconds, delay, e};
}

void StateAnimation::addState(std::string name, std::vector<AnimationStep> steps) {
    for (auto& s : states_)
        if (s.name == name) {
            // Redefining a state leaves tweens already started from the old steps running.
            s.steps = std::move(steps);
            return;
        }
    states_.push_back({std::move(name), std::move(steps)});
}

bool StateAnimation::hasState(std::string_view name) const {
    return std::any_of(states_.begin(), states_.end(), [&](const State& s) { return s.name == name; });
}

void StateAnimation::play(std::string_view stateName) {
    auto it = std::find_if(states_.begin(), states_.end(), [&](const State& s) { return s.name == stateName; });
    // An unknown name leaves the current state and its tweens as they were.
    if (it == states_.end()) {
        if (warned_.insert(std::string(stateName)).second)
            logWarning("StateAnimation on '", object().name(), "': no state named '", stateName, "'");
        return;
    }
    // A new state takes over the object: the old one's unfinished steps would fight it.
    stopRunning();
    current_ = it->name;
    TweenSystem& tweens = engine().module<TweenSystem>();
    for (const AnimationStep& step : it->steps) {
        Tween t;
        switch (step.channel) {
            case AnimationStep::Channel::Alpha:
                t = tweens.tweenPropertyTo(object(), "alpha", step.target.x, step.seconds);
                break;
            case AnimationStep::Channel::Scale:
                t = tweens.tweenScaleTo(object(), step.target, step.seconds);
                break;
            case AnimationStep::Channel::Position:
                t = tweens.tweenPositionTo(object(), step.target, step.seconds);
                // Tweens default to world space; this makes the target relative to the parent.
                t.inLocalSpace();
                break;
        }
        // A step of 0.3 s with a 0.2 s delay ends 0.5 s after the start.
        t.easing(step.easing).after(step.delay);
        // Id 0 stands for no tween, as when nothing on the object has an "alpha" property.
        if (t.id() != 0) running_.push_back(t.id());
    }
}

bool StateAnimation::isPlaying() const {
    const TweenSystem* tweens = engine().findModule<TweenSystem>();
    if (!tweens) return false;
    // Finished tweens keep their ids in the list, so each one is asked.
    return std::any_of(running_.begin(), running_.end(), [&](TweenId id) { return tweens->isRunning(id); });
}

void StateAnimation::stopRunning() {
    // Cancelling leaves the object at the pose and alpha reached so far.
    if (TweenSystem* tweens = engine().findModule<TweenSystem>())
        for (TweenId id : running_) tweens->cancel(id);
    running_.clear();
}

}  // namespace vt
