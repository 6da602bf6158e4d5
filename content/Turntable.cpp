/*
 * Spins its object about the world Y axis, scaled by frame time.
 */
#include "content/Turntable.h"

#include "platform/core/engine.h"

namespace velotrax::content {

void Turntable::onFrame() { object().rotate({0, degreesPerSecond * engine().time().deltaTime, 0}, vt::Space::World); }

}  // namespace velotrax::content
