#pragma once
// Tweens: timed animations of a scene object's pose, of colours and floats reached through
// accessors, and of plain numbers; punches and shakes. TweenSystem is the engine module that
// advances them in the frame's tween stage.
//
// - Time: a tween advances by the frame's scaled game time, or by real frame time when it runs
//   inRealTime(). A frame in which its time does not move leaves it untouched: no write, no call.
// - A tween started during a frame takes its first step in the next frame's tween stage, whatever
//   started it (as a scheduled call does). It reads its start value when its delay has passed.
// - Each update writes the property, then makes the per-update call. The last update writes the
//   exact target (punches and shakes: the pose without their offset), then the completion call
//   runs once, delay + duration x cycles after the start.
// - Defaults: ease-out exponential, world space, scaled game time, one cycle.
// - A tween ends quietly, with no further write or call, once its object (or its accessor's owner)
//   is gone or being destroyed. It keeps running while its object is inactive, as scheduled calls
//   do; code that wants it to stop on deactivation cancels it.
// - Two tweens of the same property both run; each frame they write in start order, so the newer
//   one shows while it runs.
// - Punches and shakes put an offset on the pose in the tween stage and take it off when the next
//   frame begins (unless they will not step in it, as at time scale 0). So the frame's physics and
//   behaviours move the plain pose, and several punches and shakes add up. A move made after the
//   tween stage (onAfterFrame) is taken as relative and kept: a camera that drifts forward shakes
//   on top of its drift; one placed absolutely after the tween stage hides the offset.
// - Rotation tweens interpolate Euler angles in degrees, each by the shorter way round (-30 to 0
//   passes -15, not 165). Punch and shake rotation amounts are degrees about the object's own axes.
// - Calls by method name need no receiver: a missing method is skipped. A call that throws is
//   logged and the walk goes on. Calls may start tweens (they take part from the next frame),
//   cancel tweens, or destroy objects.
// - No heap allocation in a steady frame: the lists are reserved and callbacks are stored once.
#include <cstddef>
#include <string_view>
#include <vector>

#include "platform/core/engine.h"
#include "platform/tween/easing.h"
#include "platform/tween/tween.h"
#include "platform/tween/tween_access.h"

namespace vt {

class TweenSystem final : public EngineModule {
public:
    explicit TweenSystem(Engine& engine);

    // Pose tweens toward a target; the start is the pose when the delay ends.
    Tween tweenPositionTo(SceneObject& object, Vec3 target, float seconds);
    Tween tweenRotationTo(SceneObject& object, Vec3 eulerDegrees, float seconds);
    Tween tweenScaleTo(SceneObject& object, Vec3 target, float seconds);  // always the local scale

    // Accessor tweens. An accessor without both functions logs an error and starts nothing.
    Tween tweenColorTo(ColorAccess access, Color target, float seconds);
    // Only the alpha channel; the colour is read again every update, so a colour tween can run too.
    Tween tweenAlphaTo(ColorAccess access, float alpha, float seconds);
    Tween tweenValueTo(FloatAccess access, float target, float seconds);
    // A named float property of a component (see FloatProperties), or of the first component of
    // the object that has it. An unknown name logs an error and starts nothing.
    Tween tweenPropertyTo(Component& component, std::string_view property, float target, float seconds);
    Tween tweenPropertyTo(SceneObject& object, std::string_view property, float target, float seconds);

    // A plain number from `from` to `to`, seen through callEachUpdate; owner bounds its life.
    Tween tweenNumber(TweenOwner owner, float from, float to, float seconds);

    // Punches and shakes ignore the easing. Position amounts are world units (local with
    // inLocalSpace), rotation amounts degrees about the object's own axes, scale amounts added to
    // the local scale.
    // Swings the pose out by up to amount and springs back to where it started.
    Tween punch(SceneObject& object, PoseChannel channel, Vec3 amount, float seconds);
    // Random offsets within +-amount (from the engine's random source) that shrink to nothing.
    Tween shake(SceneObject& object, PoseChannel channel, Vec3 amount, float seconds);

    // Ends tweens now, without their completion calls; a punch or shake takes its offset back.
    void cancel(TweenId id);
    // Every tween of the object, including accessor tweens owned by its components.
    void cancelAll(const SceneObject& object);
    void cancelNamed(std::string_view name);

    bool isRunning(TweenId id) const;
    bool isTweening(const SceneObject& object) const;
    std::size_t runningCount() const;

    void beginFrame(Engine& engine) override;
    void tweenStep(Engine& engine) override;

private:
    friend class Tween;
    TweenRecord* find(TweenId id);
    const TweenRecord* find(TweenId id) const;
    Tween start(TweenRecord record);
    Tween startPose(TweenKind kind, SceneObject& object, Vec3 target, float seconds);
    static float frameTime(const TweenRecord& r, const Time& time);
    void advance(TweenRecord& r, float dt);
    void finishCancel(TweenRecord& r);
    void runUpdateCall(TweenRecord& r, float value);
    void runDoneCall(TweenRecord& r);
    void callByName(const NamedCall& call, float argument, const char* what);

    Engine& engine_;
    std::vector<TweenRecord> tweens_;
    std::vector<TweenRecord> started_;  // started during the walk; joins after it
    bool walking_ = false;
    TweenId nextId_ = 1;
};

// The running engine's tween system.
inline TweenSystem& tweenSystem() { return engine().module<TweenSystem>(); }

}  // namespace vt
