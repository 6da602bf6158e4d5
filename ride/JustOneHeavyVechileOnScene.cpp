#include "ride/JustOneHeavyVechileOnScene.h"

#include "platform/core/engine.h"
#include "ride/playerBIKEControl.h"

namespace velotrax {

namespace {

// The heavy vehicle in play goes with its scene without ever leaving the view behind the bike,
// so the flag is cleared when the scene is replaced; otherwise no heavy vehicle would come again.
class HeavyVehicleFlagEndsWithTheScene : public vt::EngineModule {
public:
    explicit HeavyVehicleFlagEndsWithTheScene(vt::Engine&) {}
    void sceneReplaced(vt::Engine&) override { JustOneHeavyVechileOnScene::isHeavyVechileOnScene = false; }
};

}  // namespace

void JustOneHeavyVechileOnScene::resetProcessState() { isHeavyVechileOnScene = false; }

void JustOneHeavyVechileOnScene::onStarted() {
    if (isHeavyVechileOnScene) {
        engine().destroy(object());
        return;
    }
    isHeavyVechileOnScene = true;
    engine().module<HeavyVehicleFlagEndsWithTheScene>();
}

void JustOneHeavyVechileOnScene::onNoLongerVisible() {
    if (object().position().z < playerBIKEControl::thisPosition.z) {
        engine().destroy(object(), 1.0f);
        isHeavyVechileOnScene = false;
    }
}

}  // namespace velotrax
