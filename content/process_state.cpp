/*
 * Returns process-wide state to its starting point by calling the static reset of each listed
 * class, from the ride, its interface, the menus, the shell and the services, and then resetting
 * the player's options.
 */
#include "content/process_state.h"

#include "content/player_options.h"

#include "menus/BIKESelection.h"
#include "menus/buyPopUP.h"
#include "menus/levelSelection.h"
#include "ride/BIKECamera.h"
#include "ride/GamePlayController.h"
#include "ride/JustOneHeavyVechileOnScene.h"
#include "ride/RoadGenerator.h"
#include "ride/coinControl.h"
#include "ride/playerBIKEControl.h"
#include "ride_ui/EndScoreDisplayer.h"
#include "ride_ui/NitrousIndicator.h"
#include "ride_ui/SoundController.h"
#include "ride_ui/TotalCoins.h"
#include "ride_ui/UIControl.h"
#include "services/MCAdNetworkManager.h"
#include "services/MCGameServicesManager.h"
#include "services/MCVideoAdsManager.h"
#include "shell/MainManager.h"

namespace velotrax::content {

// Takes no engine: it reaches only what the classes keep outside any instance. A class that gains
// such state needs its own call here.
void resetProcessState() {
    GamePlayController::resetProcessState();
    playerBIKEControl::resetProcessState();
    BIKECamera::resetProcessState();
    coinControl::resetProcessState();
    RoadGenerator::resetProcessState();
    JustOneHeavyVechileOnScene::resetProcessState();
    UIControl::resetProcessState();
    NitrousIndicator::resetProcessState();
    SoundController::resetProcessState();
    EndScoreDisplayer::resetProcessState();
    MainManager::resetProcessState();
    MCAdNetworkManager::resetProcessState();
    MCVideoAdsManager::resetProcessState();
    MCGameServicesManager::resetProcessState();
    levelSelection::resetProcessState();
    BIKESelection::resetProcessState();
    buyPopUP::resetProcessState();
    TotalCoins::resetProcessState();
    // Also restores the language override, if options were ever applied, and turns reduced motion
    // off.
    resetPlayerOptions();
}

}  // namespace velotrax::content
