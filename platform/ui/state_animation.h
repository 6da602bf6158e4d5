#pragma once
// Named animation states of one scene object (a logo panel that opens and closes). Each state is
// a short list of tween steps on the object's alpha, scale or position; play(name) cancels the
// steps still running from the previous state and starts every step of the new one, each after
// its own delay from the start of the state. Steps run on scaled game time, so a state stands
// still at time scale 0. An unknown state name logs one warning (once per name) and does nothing.
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/tween/easing.h"
#include "platform/tween/tween_record.h"

namespace vt {

struct AnimationStep {
    enum class Channel { Alpha, Scale, Position };
    Channel channel = Channel::Alpha;
    Vec3 target{0};      // Alpha uses target.x; Position is local to the parent
    float seconds = 0;
    float delay = 0;     // from the start of the state
    Ease easing = Ease::Linear;

    static AnimationStep alpha(float to, float seconds, float delay = 0, Ease e = Ease::Linear);
    static AnimationStep scale(Vec3 to, float seconds, float delay = 0, Ease e = Ease::Linear);
    static AnimationStep position(Vec3 to, float seconds, float delay = 0, Ease e = Ease::Linear);
};

class StateAnimation : public Component {
public:
    // Adds or replaces a state.
    void addState(std::string name, std::vector<AnimationStep> steps);
    bool hasState(std::string_view name) const;
    // Starts the state's steps; an unknown name changes nothing.
    void play(std::string_view stateName);
    // The state last played (empty before the first known one).
    const std::string& currentState() const { return current_; }
    // True while a step of the current state is still to run or running.
    bool isPlaying() const;

private:
    struct State {
        std::string name;
        std::vector<AnimationStep> steps;
    };
    void stopRunning();

    std::vector<State> states_;
    std::string current_;
    std::vector<TweenId> running_;
    mutable std::set<std::string, std::less<>> warned_;
};

}  // namespace vt
