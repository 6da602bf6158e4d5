#include "ride_ui/UIControl.h"

#include "platform/core/engine.h"
#include "ride/GamePlayController.h"
#include "ride/playerBIKEControl.h"
#include "shell/MainManager.h"

namespace velotrax {

UIControl::UIControl() {
    expose("showCoinAwardMessage", &UIControl::showCoinAwardMessage);
    expose("LoadingBg", &UIControl::LoadingBg);
}

void UIControl::resetProcessState() {
    Static.reset();
    isBrakesOn = false;
}

void UIControl::onEnabled() {
    Static = this;
    gameEndedToken_ = playerBIKEControl::gameEnded.subscribe(this, &UIControl::onGameEnd);
}

void UIControl::onDisabled() {
    playerBIKEControl::gameEnded.unsubscribe(gameEndedToken_);
    gameEndedToken_ = 0;
}

void UIControl::showCoinAwardMessage() {
    // The container's own flag is the award state: one award at a time, the rest are dropped.
    if (messageParent->activeSelf()) return;
    coinMessageText->text = "+ 10";
    GamePlayController::collectedCoinsCounts += 10;
    // As after a collected coin: the score stays ten times the run's coins.
    MainManager::Instance().SetScore(GamePlayController::collectedCoinsCounts);
    messageParent->setActive(true);
}

void UIControl::LoadingBg() {
    engine().loadScene(engine().sceneName());
    Loading->setActive(false);
}

}  // namespace velotrax
