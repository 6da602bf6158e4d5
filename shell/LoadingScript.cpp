/*
 * Runs the loading screen as one coroutine, from picture check to finished load.
 */
#include "shell/LoadingScript.h"

#include <memory>

#include "platform/core/device.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/ui/sprite.h"

namespace velotrax {

void LoadingScript::onStarted() { startRoutine(run()); }

vt::Routine LoadingScript::run() {
    vt::logInfo("Loading Start");
    vt::SceneObject* picture = engine().findActive("loading");
    // Checked before the load is requested, so a missing picture ends the routine without loading
    // "Game".
    if (!picture || !picture->get<vt::Sprite>())
        throw vt::MissingReference("LoadingScript: no scene object \"loading\" with a sprite");
    picture->get<vt::Sprite>()->spriteName = "loading_" + vt::deviceLanguage();
    std::shared_ptr<const vt::SceneLoad> load = engine().loadSceneInBackground("Game");
    // The wait hands control back to the engine each frame; without it this loop would block the
    // frame it runs in.
    while (!load->isDone()) {
        co_await vt::waitFrame();
        vt::logInfo("Loading progress: ", load->progress());
    }
    vt::logInfo("Loading done");
}

}  // namespace velotrax
