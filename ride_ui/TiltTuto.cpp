#include "ride_ui/TiltTuto.h"

#include "platform/core/engine.h"
#include "ride/GamePlayController.h"

namespace velotrax {

void TiltTuto::onStarted() {
    engine().destroy(object(), 3.0f);
}

void TiltTuto::onDisabled() {
    // The engine disables the card just before destroying it, so this is also the timed start.
    // When the whole scene goes (a reload or quitting), the controller goes with it: no run.
    GamePlayController* c = controller.get();
    if (isBeingDestroyed() && (!c || c->isBeingDestroyed())) return;
    controller->OnGameStart();
}

}  // namespace velotrax
