/*
 * Sums the scroll in uvOffset and writes the total to the material after each frame.
 */
#include "ride/scrollUv.h"

#include "platform/core/engine.h"
#include "platform/render/material.h"
#include "platform/render/renderer.h"

namespace velotrax {

void scrollUv::onStarted() {
    // A material set beforehand wins, and then no renderer is needed.
    if (mat) return;
    vt::Renderer* renderer = object().get<vt::Renderer>();
    if (!renderer) throw vt::MissingReference("scrollUv has no material and no renderer");
    mat = renderer->material();
}

void scrollUv::onAfterFrame() {
    uvOffset += uvAnimationRate * engine().time().deltaTime;
    if (!mat) return;  // said once when it started
    mat->setTextureOffset(textureName, uvOffset);
}

}  // namespace velotrax
