/*
 * Remembers where the bike enters the trigger, pays nitrous at once, and decides the coin award on
 * exit from that stored point.
 */
#include "ride/CloseCall.h"

#include <string>

#include "platform/physics/collider.h"
#include "ride_ui/NitrousIndicator.h"
#include "ride_ui/UIControl.h"

namespace velotrax {

namespace {
// A substring match: any tag containing "Player" counts.
bool isBike(const vt::Collider& c) { return c.object().tag().find("Player") != std::string::npos; }
}  // namespace

void CloseCall::onTriggerEntered(vt::Collider& other) {
    if (!isBike(other)) return;
    entrancePoint = other.object().position();
    // Below 100 it may step over 100 (99.5 becomes 100.5); at 100 or more nothing is added.
    if (NitrousIndicator::NitrousCount < 100) NitrousIndicator::NitrousCount += 1;
    NitrousIndicator::Static->UpdateNitrousDisplay();
}

void CloseCall::onTriggerLeft(vt::Collider& other) {
    if (!isBike(other)) return;
    // Straight-line distance, not path length; exactly 20 earns nothing.
    if (glm::distance(other.object().position(), entrancePoint) > 20) UIControl::Static->showCoinAwardMessage();
}

}  // namespace velotrax
