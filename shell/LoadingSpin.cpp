/*
 * Turns its object every frame while a coroutine waits to start the scene load.
 */
#include "shell/LoadingSpin.h"

#include "menus/levelSelection.h"
#include "platform/core/engine.h"

namespace velotrax {

void LoadingSpin::onStarted() { startRoutine(run()); }

// With {0, 0, 90} and a 0.02 s frame this turns 1.8 degrees.
void LoadingSpin::onFrame() { object().rotate(rotationDirection * engine().time().deltaTime); }

vt::Routine LoadingSpin::run() {
    co_await vt::waitSeconds(1);
    engine().loadSceneInBackground(levelSelection::levelName);
}

}  // namespace velotrax
