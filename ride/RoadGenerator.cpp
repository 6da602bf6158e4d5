/*
 * Two blocks leapfrog along the road: the one the bike enters carries its partner ahead. justOnce
 * holds the block disarmed from that entry until SwitchRoadBlocks runs, and gameEnded can cancel
 * that call.
 */
#include "ride/RoadGenerator.h"

#include <string>

#include "platform/core/log.h"
#include "platform/physics/collider.h"
#include "ride/playerBIKEControl.h"

namespace velotrax {

RoadGenerator::RoadGenerator() {
    expose("SwitchRoadBlocks", &RoadGenerator::SwitchRoadBlocks);
    expose("cancelDestroy", &RoadGenerator::cancelDestroy);
}

void RoadGenerator::resetProcessState() { roadBlockCount = 1; }

void RoadGenerator::onEnabled() {
    gameEndedToken_ = playerBIKEControl::gameEnded.subscribe(this, &RoadGenerator::cancelDestroy);
}

void RoadGenerator::onDisabled() {
    playerBIKEControl::gameEnded.unsubscribe(gameEndedToken_);
    gameEndedToken_ = 0;
}

void RoadGenerator::onTriggerEntered(vt::Collider& other) {
    vt::logInfo("TRIGGERR!!!!");
    // Any tag that contains "Player" counts, and a disarmed block ignores the entry.
    if (other.object().tag().find("Player") == std::string::npos || justOnce) return;
    vt::logInfo("NEW road  Generated ", object().name());
    // The number is used before it grows, so the first move names a block "road1" and leaves 2 for
    // the next move of either block.
    otherRoadBlock->setName("road" + std::to_string(roadBlockCount));
    ++roadBlockCount;
    otherRoadBlock->translate({0, 0, BlockDistance}, vt::Space::Self);
    justOnce = true;
    schedule("SwitchRoadBlocks", 0.5f);
}

void RoadGenerator::SwitchRoadBlocks() { justOnce = false; }

// A block entered just before the crash stays disarmed: nothing should move after the run ends.
void RoadGenerator::cancelDestroy() { cancelScheduled("SwitchRoadBlocks"); }

}  // namespace velotrax
