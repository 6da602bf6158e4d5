#pragma once
// A handle to one tween, returned by every TweenSystem start function. Its setters shape the tween
// and return the handle, so a start reads as one statement:
//
//   tweenSystem().tweenPositionTo(button, home, 0.5f).easing(Ease::InOutBounce).after(0.6f)
//       .callWhenDone(*this, "showButtons");
//
// Settings apply from the tween's next step; set them in the statement that starts it. A handle to
// a tween that ended, or one that never started (bad input), does nothing. A handle must not
// outlive the engine whose tween system made it.
#include <functional>
#include <string>
#include <string_view>

#include "platform/tween/tween_record.h"

namespace vt {

class TweenSystem;

class Tween {
public:
    Tween() = default;

    TweenId id() const { return id_; }
    bool running() const;
    // Ends it now without its completion call (see TweenSystem::cancel).
    void cancel();

    // Waits this many seconds before it begins (and reads its start value).
    Tween& after(float seconds);
    Tween& easing(Ease curve);
    // By name, canonical or spelled out; an unknown name logs a warning and keeps the current curve.
    Tween& easing(std::string_view curveName);
    // Positions, rotations, punches and shakes: the pose relative to the parent. World is the default.
    Tween& inLocalSpace();
    Tween& inWorldSpace();
    // Runs on real frame time, so it moves while the time scale is 0.
    Tween& inRealTime(bool on = true);
    // Plays times cycles (< 0: forever, 0 counts as 1); BackAndForth runs every second cycle in
    // reverse. Its completion call follows the last cycle.
    Tween& repeat(int times, RepeatStyle style = RepeatStyle::Restart);
    // A name for cancelNamed.
    Tween& named(std::string name);

    // After every update, with the current value (number, value and alpha tweens) or the eased
    // progress (pose and colour tweens; the punch or shake factor for those). By method name on one
    // behaviour, sent to every behaviour of an object, or a function; each kind may be set once.
    Tween& callEachUpdate(Behaviour& receiver, std::string method);
    Tween& callEachUpdate(SceneObject& receivers, std::string method);
    Tween& callEachUpdate(std::function<void(float)> call);
    // Once, after the last update.
    Tween& callWhenDone(Behaviour& receiver, std::string method);
    Tween& callWhenDone(SceneObject& receivers, std::string method);
    Tween& callWhenDone(std::function<void()> call);

private:
    friend class TweenSystem;
    Tween(TweenSystem* system, TweenId id) : system_(system), id_(id) {}
    TweenRecord* record() const;

    TweenSystem* system_ = nullptr;
    TweenId id_ = 0;
};

}  // namespace vt
