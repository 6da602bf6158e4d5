#pragma once
// One road block of the endless road. When the bike enters this block's trigger, the other block
// (the one behind the bike) jumps forward by BlockDistance along its own z axis and is renamed
// "road<n>" from a process-wide counter; the block then stays disarmed for 0.5 s of game time so
// the same entry cannot move it twice. The crash cancels a pending re-arm.
#include <string_view>

#include "platform/core/behaviour.h"
#include "platform/core/handle.h"
#include "platform/core/signal.h"

namespace velotrax {

class RoadGenerator : public vt::Behaviour {
public:
    RoadGenerator();
    std::string_view typeName() const override { return "RoadGenerator"; }

    // Number for the next moved block's name; shared by all blocks, never reset by a run.
    static inline int roadBlockCount = 1;
    static void resetProcessState();

    // Designer values.
    vt::Ref<vt::SceneObject> otherRoadBlock;
    float BlockDistance = 0;

    bool justOnce = false;

    void SwitchRoadBlocks();
    void cancelDestroy();

    void onEnabled() override;
    void onDisabled() override;
    void onTriggerEntered(vt::Collider& other) override;

private:
    vt::SubscriptionToken gameEndedToken_ = 0;
};

}  // namespace velotrax
