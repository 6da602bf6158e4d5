#pragma once
// A coin. Its box trigger grows to (9, 9, 9) while the magnet is on (a coin enabled during the
// magnet starts grown) and returns to its enabled size when the magnet ends. Once the bike has
// touched it (and counted it) the coin flies to the bike by a fixed step per frame and, in the
// first frame it is behind the bike, plays the coin sound and removes itself. At the crash every
// coin goes, silently.
#include <string_view>

#include "platform/core/behaviour.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/core/signal.h"

namespace vt {
class BoxCollider;
}

namespace velotrax {

class coinControl : public vt::Behaviour {
public:
    coinControl();
    std::string_view typeName() const override { return "coinControl"; }

    static inline bool isONMagetPower = false;
    static void resetProcessState();

    bool moveToPlayer = false;  // set by the bike when it touches the coin
    vt::Ref<vt::BoxCollider> box;
    vt::Vec3 originalScale{0};
    vt::Ref<vt::SceneObject> thisTrans;

    void onMagenetPower();
    void offMagenetPower();
    void onGameEnd();
    void resetSize();

    void onEnabled() override;
    void onDisabled() override;
    void onFrame() override;

private:
    vt::SubscriptionToken onToken_ = 0;
    vt::SubscriptionToken offToken_ = 0;
    vt::SubscriptionToken endToken_ = 0;
};

}  // namespace velotrax
