#pragma once
// The ride HUD's meeting point. The most recently enabled HUD publishes itself in Static; it
// carries the brake flag the bike reads, receives the bike's rigid body and the needle index,
// and shows the close-call award "+ 10", paying 10 coins into the run's counter. An award that
// arrives while the previous one is still showing (messageParent active) is dropped.
#include <string_view>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/handle.h"
#include "platform/core/signal.h"
#include "platform/physics/rigid_body.h"
#include "platform/ui/text3d.h"

namespace velotrax {

class UIControl : public vt::Behaviour {
public:
    UIControl();
    std::string_view typeName() const override { return "UIControl"; }

    // Process-wide: the last enabled HUD (never cleared) and the brake input.
    static inline vt::Ref<UIControl> Static;
    static inline bool isBrakesOn = false;
    static void resetProcessState();

    // Designer values.
    vt::Ref<vt::SceneObject> messageParent;  // its own active flag is the award-showing state
    vt::Ref<vt::Text3D> coinMessageText;
    vt::Ref<vt::SceneObject> Loading;
    vt::Ref<vt::SceneObject> speedoMeterNeedle;
    std::vector<float> needleRotations;      // {angle at rest, angle at top speed} (z, degrees)

    // Written by the ride: the bike's body (run controller) and 1 in every braking frame (bike).
    vt::Ref<vt::RigidBody> playerRigidBody;
    int neddleIndex = 0;

    // Close-call award.
    void showCoinAwardMessage();
    // Reloads the running scene and hides the loading cover.
    void LoadingBg();

    void onEnabled() override;
    void onDisabled() override;

private:
    void onGameEnd() {}
    vt::SubscriptionToken gameEndedToken_ = 0;
};

}  // namespace velotrax
