/*
 * Draws one of 36 headings, 9 giving 90 degrees, then destroys this behaviour and leaves the rock.
 */
#include "ride/rockRotate.h"

#include "platform/core/engine.h"

namespace velotrax {

void rockRotate::onStarted() {
    const int k = engine().random().rangeInclusive(0, 35);
    object().rotate({0, 10.0f * float(k), 0}, vt::Space::Self);
    engine().destroy(*this);
}

}  // namespace velotrax
