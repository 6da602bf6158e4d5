/*
 * The Up key tips gb to -30 degrees about x in half a second; the finished tween calls
 * normalPosition by name, which levels it again.
 */
#include "ride/test.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/tween/tween_system.h"

namespace velotrax {

test::test() {
    expose("Brake_rotation", &test::Brake_rotation);
    expose("normalPosition", &test::normalPosition);
}

void test::onFrame() {
    if (engine().module<vt::Input>().keyWentDown(vt::Key::Up)) Brake_rotation();
}

void test::Brake_rotation() {
    if (!gb) {
        vt::logWarning("test: no gb to tilt");
        return;
    }
    vt::tweenSystem().tweenRotationTo(*gb, {-30, 0, 0}, 0.5f).callWhenDone(object(), "normalPosition");
}

void test::normalPosition() {
    if (!gb) return;
    // This callback goes to gb itself, not to this behaviour's object.
    vt::tweenSystem().tweenRotationTo(*gb, {0, 0, 0}, 0.5f).callWhenDone(*gb, "StateChange");
}

}  // namespace velotrax
