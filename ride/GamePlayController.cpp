#include "ride/GamePlayController.h"

#include <cmath>
#include <cstdint>

#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/physics/rigid_body.h"
#include "platform/prefs/preferences.h"
#include "platform/render/camera.h"
#include "ride/BIKECamera.h"
#include "ride/coinControl.h"
#include "ride/playerBIKEControl.h"
#include "ride_ui/EndScoreDisplayer.h"
#include "ride_ui/UIControl.h"
#include "shell/CoinTotals.h"
#include "shell/MainManager.h"
#include "shell/PrefsKeys.h"

namespace velotrax {

GamePlayController::GamePlayController() {
    expose("generateTrafficBIKEs", &GamePlayController::generateTrafficBIKEs);
    expose("generateCoins", &GamePlayController::generateCoins);
    expose("gameEndMenuActive", &GamePlayController::gameEndMenuActive);
    expose("SetupPlayer", &GamePlayController::SetupPlayer);
    expose("OnGameStart", &GamePlayController::OnGameStart);
}

void GamePlayController::resetProcessState() {
    collectedCoinsCounts = 0;
    distanceTravelled = 0;
    isGameEnded = false;
    runSerial = 0;
}

void GamePlayController::onEnabled() {
    isGameEnded = false;
    gameEndedToken_ = playerBIKEControl::gameEnded.subscribe(this, &GamePlayController::onGameEnd);
    coinControl::isONMagetPower = false;
}

void GamePlayController::onDisabled() { playerBIKEControl::gameEnded.unsubscribe(gameEndedToken_); }

void GamePlayController::onStarted() {
    m_MainManager = &MainManager::Instance();
    collectedCoinsCounts = 0;
    ++runSerial;
    if (!bikeScript) bikeScript = vt::Ref<vt::Camera>(vt::Camera::main(engine()))->object().get<BIKECamera>();
    SetupPlayer();
}

void GamePlayController::onFrame() {
    if (!isGameEnded) updateDistance();
}

void GamePlayController::onDestroyed() {
    // The hand-over is a scheduled call of this controller and ends with it: a restart, a quit or
    // a closed window in the 2 s after the crash would otherwise lose the run.
    if (pendingHandOver_ != PendingHandOver::None) bankUnhandedRun();
    pendingHandOver_ = PendingHandOver::None;
}

void GamePlayController::bankUnhandedRun() const {
    const int coins = collectedCoinsCounts;
    vt::logInfo("GamePlayController: the scene was left before the hand-over; banking the run's ", coins, " coins");
    if (pendingHandOver_ == PendingHandOver::EndOfRunScreen) {
        // The ride kit's wallet, under its screen's once-per-run rule.
        EndScoreDisplayer::creditRunCoins();
        return;
    }
    vt::PreferencesStore& store = engine().module<vt::Preferences>().store();
    // The shell manager may already be gone (the window closed); the store holds the same total.
    MainManager* shell = m_MainManager.get();
    const int32_t before = shell ? shell->iTotalCoin : store.getInt(PrefsKeys::TOTAL_COIN, 0);
    const int32_t total = addToStoredTotal(before, coins, PrefsKeys::TOTAL_COIN);
    store.setInt(PrefsKeys::TOTAL_COIN, total);
    if (shell) shell->iTotalCoin = total;
    // The score as the shell keeps it (ten per coin, in 32 bits) under the game over's high-score rule.
    const int32_t score = static_cast<int32_t>(static_cast<uint32_t>(coins) * 10u);
    if (score != 0 && score >= store.getInt(PrefsKeys::HIGHSCORE, 0)) store.setInt(PrefsKeys::HIGHSCORE, score);
}

void GamePlayController::SetupPlayer() {
    if (playerObj) engine().destroy(*playerObj);
    const int selected = MainManager::Instance().iSelectedCar;
    if (selected < 0 || selected >= int(playerBIKEs.size()) || !playerBIKEs[selected]) {
        vt::logError("GamePlayController: no bike template for selected vehicle ", selected, " (", playerBIKEs.size(),
                     " templates)");
        return;
    }
    vt::SceneObject& bike = engine().instantiate(*playerBIKEs[selected]);
    playerObj = bike;
    UIControl::Static->playerRigidBody = bike.get<vt::RigidBody>();
    startPlayerBIKEPositionZ = bike.position().z;
    distanceTravelled = 0;
    bikeScript->targetTrans = bike;
}

void GamePlayController::OnGameStart() {
    scheduleRepeating("generateTrafficBIKEs", 1, 1);
    scheduleRepeating("generateTrafficBIKEs", 3, 3);
    scheduleRepeating("generateCoins", 0, 2);
}

float GamePlayController::bikeZ() const { return playerObj->position().z; }

void GamePlayController::updateDistance() {
    if (!playerObj) return;
    distanceTravelled = int(std::floor(bikeZ() - startPlayerBIKEPositionZ));
}

void GamePlayController::generateTrafficBIKEs() {
    const int count = int(trafficCars.size());
    // With fewer than two templates the redraw below could never end.
    if (count < 2 || trafficPositions.size() < 2) {
        vt::logError("GamePlayController: traffic needs two templates and two lanes (has ", count, " and ",
                     trafficPositions.size(), ")");
        return;
    }
    vt::Random& random = engine().random();
    int index = random.rangeInclusive(0, count - 1);
    while (index == lastRandom) index = random.rangeInclusive(0, count - 1);
    lastRandom = index;
    if (!trafficCars[index]) {
        vt::logError("GamePlayController: traffic template ", index, " is missing");
        return;
    }
    vt::SceneObject& car = engine().instantiate(*trafficCars[index]);
    const float laneX = trafficPositions[random.rangeInclusive(0, int(trafficPositions.size()) - 2)];
    const int k = random.rangeInclusive(18, 19);
    car.setPosition({laneX, 0, bikeZ() + 200 + 10 * k});
}

void GamePlayController::generateCoins() {
    if (coinsParent.empty()) {
        vt::logError("GamePlayController: no coin group templates");
        return;
    }
    const vt::Template* group = coinsParent[engine().random().rangeInclusive(0, int(coinsParent.size()) - 1)];
    if (!group) {
        vt::logError("GamePlayController: a coin group template is missing");
        return;
    }
    vt::SceneObject& coins = engine().instantiate(*group);
    const int x = engine().random().rangeInclusive(-8, 5);
    coins.setPosition({float(x), 3, bikeZ() + 180});
}

void GamePlayController::onGameEnd() {
    // The distance stops where the bike crashed, before the controller goes quiet.
    updateDistance();
    // A scene without music must still end its run: stop the music only where there is some.
    if (vt::AudioSource* music = m_MainManager->m_MusicSource.get()) music->stop();
    cancelScheduled();
    schedule("gameEndMenuActive", 2);
    // Taken now: at the scene's end the screen may be gone before the controller.
    pendingHandOver_ = endOfRunScreen ? PendingHandOver::EndOfRunScreen : PendingHandOver::Shell;
    setEnabled(false);
}

void GamePlayController::gameEndMenuActive() {
    pendingHandOver_ = PendingHandOver::None;
    // The ride kit's scenes end on their own screen, which keeps its own wallet; the shell's total
    // and game over belong to the shell scene only.
    if (endOfRunScreen) {
        endOfRunScreen->setActive(true);
        return;
    }
    MainManager& shell = *m_MainManager;
    shell.iTotalCoin = addToStoredTotal(shell.iTotalCoin, collectedCoinsCounts, PrefsKeys::TOTAL_COIN);
    engine().module<vt::Preferences>().store().setInt(PrefsKeys::TOTAL_COIN, shell.iTotalCoin);
    shell.GameOver();
}

}  // namespace velotrax
