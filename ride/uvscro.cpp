#include "ride/uvscro.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/render/material.h"
#include "platform/render/renderer.h"

namespace velotrax {

void uvscro::onAfterFrame() {
    const float dt = engine().time().deltaTime;
    uvOffset += uvAnimationRate * dt;
    uvOffset2 += uvAnimationRate2 * dt;
    vt::Renderer* renderer = object().get<vt::Renderer>();
    if (!renderer) {
        // Said once, not sixty times a second; the offsets keep advancing all the same.
        if (!reported_) vt::logError("uvscro on ", object().name(), " has no renderer to scroll");
        reported_ = true;
        return;
    }
    if (!renderer->enabled()) return;
    // An index past the list gives null and the renderer logs it.
    if (materialIndex < 0) throw vt::MissingReference("uvscro material index is negative");
    auto material = renderer->material(std::size_t(materialIndex));
    if (!material) return;
    // With equal property names the second offset wins, as written last.
    material->setTextureOffset(textureName, uvOffset);
    material->setTextureOffset(textureName2, uvOffset2);
}

}  // namespace velotrax
