#include "ride_ui/NitrousControl.h"

#include "ride/playerBIKEControl.h"
#include "ride_ui/NitrousIndicator.h"

namespace velotrax {

void NitrousControl::heldChanged(bool held) {
    if (held) {
        NitrousIndicator::Static->isNitrousOn = true;
        return;
    }
    // The gauge only drops the boost when the reserve runs out; letting go must drop it too.
    if (NitrousIndicator* gauge = NitrousIndicator::Static.get()) gauge->isNitrousOn = false;
    playerBIKEControl::isDoubleSpeed = 1.0f;
}

}  // namespace velotrax
