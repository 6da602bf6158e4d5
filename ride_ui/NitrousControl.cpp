#include "ride_ui/NitrousControl.h"

#include "ride_ui/NitrousIndicator.h"

namespace velotrax {

void NitrousControl::heldChanged(bool held) { NitrousIndicator::Static->isNitrousOn = held; }

}  // namespace velotrax
