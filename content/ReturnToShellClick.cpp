/*
 * Exposes a click handler by name that asks the engine for the scene in kShellScene.
 */
#include "content/ReturnToShellClick.h"

#include "content/shell_scene.h"
#include "platform/core/engine.h"

namespace velotrax::content {

ReturnToShellClick::ReturnToShellClick() { expose("OnClick", &ReturnToShellClick::OnClick); }

void ReturnToShellClick::OnClick() { engine().loadScene(kShellScene); }

}  // namespace velotrax::content
