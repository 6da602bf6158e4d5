/*
 * Each co_await stores in the promise what the routine waits for, then suspends it.
 */
#include "platform/core/routine.h"

#include "platform/core/engine.h"

namespace vt {

std::suspend_always Routine::promise_type::await_transform(WaitSeconds w) {
    wait = WaitKind::Seconds;
    // An absolute time: waiting 2 seconds at game time 12.5 is due at 14.5.
    dueGameTime = engine->time().gameTime + double(w.seconds);
    return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitFrame) {
    wait = WaitKind::Frame;
    afterFrame = engine->time().frameCount;
    return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitUntil w) {
    wait = WaitKind::Until;
    condition = std::move(w.condition);
    return {};
}

}  // namespace vt
