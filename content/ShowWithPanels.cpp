/*
 * Recomputes one object's visibility from the panels' own active flags.
 */
#include "content/ShowWithPanels.h"

#include "platform/core/object.h"

namespace velotrax::content {

void ShowWithPanels::apply() {
    vt::SceneObject* target = shown.get();
    if (!target) return;
    bool any = false;
    for (const auto& p : panels)
        if (const vt::SceneObject* panel = p.get(); panel && panel->activeSelf()) any = true;
    // With shownWhileUp false and no panel up, false == false shows the target.
    const bool show = any == shownWhileUp;
    if (target->activeSelf() != show) target->setActive(show);
}

}  // namespace velotrax::content
