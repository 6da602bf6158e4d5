#include "ride/JustOneHeavyVechileOnScene.h"

#include "platform/core/engine.h"
#include "ride/playerBIKEControl.h"

namespace velotrax {

void JustOneHeavyVechileOnScene::resetProcessState() { isHeavyVechileOnScene = false; }

void JustOneHeavyVechileOnScene::onStarted() {
    if (isHeavyVechileOnScene) {
        engine().destroy(object());
        return;
    }
    isHeavyVechileOnScene = true;
}

void JustOneHeavyVechileOnScene::onNoLongerVisible() {
    if (object().position().z < playerBIKEControl::thisPosition.z) {
        engine().destroy(object(), 1.0f);
        isHeavyVechileOnScene = false;
    }
}

}  // namespace velotrax
