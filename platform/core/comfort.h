#pragma once
// The player's comfort settings that the game's own motion consults.
namespace vt {

// "Reduce motion": cameras are not shaken or punched (the game still runs its tweens, so
// nothing else about a run changes). Off unless the player turns it on.
bool motionReduced();
void setMotionReduced(bool on);

}  // namespace vt
