#pragma once
// What each kind of tween reads when it begins and writes on each update. Internal to the module.
#include "platform/core/random.h"
#include "platform/tween/tween_record.h"

namespace vt {

// The object or the accessor's owner is gone or being destroyed.
bool tweenTargetGone(const TweenRecord& r);
// Reads the start values (the pose, colour or float as it is now).
void beginTween(TweenRecord& r);
// Writes the property for cycle progress t (0..1; exactly the end value when finished) and returns
// the value the per-update call receives.
float applyTween(TweenRecord& r, float t, bool finished, Random& random);
// A punch or shake takes its offset off the pose (at the start of a frame it steps in, or when it
// is cancelled). A pose someone changed since the offset went on keeps that change.
void withdrawOffset(TweenRecord& r);

}  // namespace vt
