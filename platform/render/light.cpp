/*
 * Enters a light in the render world's list on attachment and takes it out on detachment.
 */
#include "platform/render/light.h"

#include "platform/core/engine.h"
#include "platform/render/render_world.h"

namespace vt {

void Light::onAttached() { engine().module<RenderWorld>().addLight(*this); }
void Light::onDetached() { engine().module<RenderWorld>().removeLight(*this); }

}  // namespace vt
