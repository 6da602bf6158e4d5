/*
 * Copies the hold state into the HUD's shared flag each frame.
 */
#include "ride_ui/BrakeControl.h"

#include "ride_ui/UIControl.h"

namespace velotrax {

void BrakeControl::whileHeldState(bool held) { UIControl::isBrakesOn = held; }

}  // namespace velotrax
