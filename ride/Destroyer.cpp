/*
 * Asks the engine to destroy its object when visibility ends.
 */
#include "ride/Destroyer.h"

#include "platform/core/engine.h"

namespace velotrax {

void Destroyer::onNoLongerVisible() { engine().destroy(object()); }

}  // namespace velotrax
