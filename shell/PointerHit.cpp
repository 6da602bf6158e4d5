/*
 * Ray casts only on the frame the pointer goes down, so holding it does not repeat the tap.
 */
#include "shell/PointerHit.h"

#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/ui/ui_root.h"

namespace velotrax {

vt::SceneObject* objectTappedThisFrame(vt::Engine& engine) {
    const vt::Input& input = engine.module<vt::Input>();
    if (!input.pointerWentDown()) return nullptr;
    return engine.module<vt::UiRoot>().uiRaycast(input.pointerPosition()).object;
}

}  // namespace velotrax
