/*
 * Carries a run from start to end popup. StartGame refreshes the labels, prepares the player and
 * then calls OnGameStart, either at once or through the delayed HideTutorial. GameOver reads the
 * iScore that SetScore left and settles it against iHighScore. Advert calls go to one shared
 * network manager, which onStarted initialises before it asks for the first banner. The instance
 * can outlive a scene, so a small engine module cancels the pending tutorial call when a scene is
 * replaced.
 */
#include "shell/MainManager.h"

#include <cstdint>
#include <string>

#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/prefs/preferences.h"
#include "platform/ui/label.h"
#include "platform/ui/sprite.h"
#include "ride/GamePlayController.h"
#include "services/MCAdNetworkManager.h"
#include "services/MCGameServicesManager.h"
#include "services/MCVideoAdsManager.h"
#include "shell/PrefsKeys.h"

namespace velotrax {

namespace {

// 32-bit signed arithmetic that wraps as the stored integers do, without undefined behaviour.
int32_t wrapMul(int32_t a, int32_t b) { return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b)); }
// For example, 2147483647 + 1 gives -2147483648.
int32_t wrapAdd(int32_t a, int32_t b) { return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b)); }

// The tutorial's hide belongs to the run that showed it: the manager outlives the scene, so a
// reload must not let it fire into the next run (hiding its card early and starting its spawns
// a second time).
class RunCallsEndWithTheScene : public vt::EngineModule {
public:
    explicit RunCallsEndWithTheScene(vt::Engine&) {}
    void sceneReplaced(vt::Engine&) override {
        // Reads _instance directly because Instance() would create a manager when there is none,
        // just to cancel nothing on it.
        if (MainManager* manager = MainManager::_instance.get()) manager->cancelRunCalls();
    }
};

// A missing sprite throws with the object's name, so a wiring mistake in the scene can be traced
// to its button.
vt::Sprite& spriteOf(const vt::Ref<vt::SceneObject>& object) {
    vt::Sprite* sprite = object->get<vt::Sprite>();
    if (!sprite) throw vt::MissingReference("no sprite on " + object->name());
    return *sprite;
}

}  // namespace

MainManager::MainManager() {
    expose("StartGame", &MainManager::StartGame);
    // StartGame and cancelRunCalls refer to this method by the same string, so a rename has to
    // change all of them.
    expose("HideTutorial", &MainManager::HideTutorial);
    expose("GameOver", &MainManager::GameOver);
    expose("UpdateItems", &MainManager::UpdateItems);
    expose("ShowBanner", &MainManager::ShowBanner);
    expose("HideBanner", &MainManager::HideBanner);
    expose("ShowRectangleAd", &MainManager::ShowRectangleAd);
    expose("HideRectAd", &MainManager::HideRectAd);
    expose("ShowFullAd", &MainManager::ShowFullAd);
}

// Tries the cached reference, then a search, then creation. A cached manager that is being
// destroyed is passed over. keepAcrossScenes is applied only to a holder created here, not to a
// manager found by the search.
MainManager& MainManager::Instance() {
    if (MainManager* live = _instance.get(); live && !live->isBeingDestroyed()) return *live;
    vt::Engine& engine = vt::engine();
    if (MainManager* found = engine.findBehaviour<MainManager>()) {
        _instance = found;
        return *found;
    }
    vt::SceneObject& holder = engine.createObject("Main Manager");
    MainManager& created = holder.add<MainManager>();
    holder.keepAcrossScenes();
    _instance = created;
    return created;
}

// Drops only the cached reference and destroys nothing; the next Instance() call searches again.
void MainManager::resetProcessState() { _instance.reset(); }

void MainManager::onStarted() {
    MCAdNetworkManager::Instance().Init();
    MCVideoAdsManager::Instance().Setup();
    MCGameServicesManager::Instance().Init();
    MCAdNetworkManager::Instance().ShowBannerAd();
}

void MainManager::cancelRunCalls() { cancelScheduled("HideTutorial"); }

void MainManager::StartGame() {
    // The wallet may have changed on the title (a vehicle bought, a video watched).
    SetScore(GamePlayController::collectedCoinsCounts);
    // Must come before the schedule call below, or it would cancel this run's own hide.
    cancelRunCalls();
    // The returned module is not used; the call is made so that the engine has it and its
    // sceneReplaced can run.
    engine().module<RunCallsEndWithTheScene>();
    m_GamePlayController->SetupPlayer();
    vt::PreferencesStore& prefs = engine().module<vt::Preferences>().store();
    // Stored counts 0, 1 and 2 show the card; the fourth run reads 3 and starts at once, so the
    // count stops growing there.
    if (prefs.getInt(PrefsKeys::Tutorial, 0) > 2) {
        m_GamePlayController->OnGameStart();
        return;
    }
    m_Tutorial->setActive(true);
    // OnGameStart is left to HideTutorial, so the ride begins only when the card goes.
    schedule("HideTutorial", 3.0f);
    prefs.setInt(PrefsKeys::Tutorial, wrapAdd(prefs.getInt(PrefsKeys::Tutorial, 0), 1));
}

void MainManager::HideTutorial() {
    m_Tutorial->setActive(false);
    m_GamePlayController->OnGameStart();
}

// With 12 coins and iTotalCoin at 50, iScore becomes 120 and the coin label shows 62; iTotalCoin
// itself is not changed. Either label may be unset.
void MainManager::SetScore(int score) {
    iScore = static_cast<int64_t>(wrapMul(score, 10));
    if (lblScore) lblScore->text = strScore + ": " + std::to_string(iScore);
    if (m_CoinText)
        if (auto* label = m_CoinText->get<vt::Label>()) label->text = std::to_string(wrapAdd(iTotalCoin, score));
}

void MainManager::GameOver() {
    // The popup doubles as the "already over" flag: it is switched on below, so a repeated call
    // cannot report the score or ask for a review twice.
    if (m_Endpopup->activeSelf()) return;
    HideBanner();
    ShowRectangleAd();
    engine().time().timeScale = 1;
    if (m_MusicSource) m_MusicSource->stop();
    if (m_SoundSource) m_SoundSource->playOneShot(m_EndSound);
    m_ScoreObject->setActive(false);
    m_Black->setActive(true);
    m_Endpopup->setActive(true);
    lblEndScore->text = std::to_string(iScore);
    // A tie counts as a high score: 120 against 120 enters this branch. A score of 0 does not,
    // even when the best is 0; then neither the high-score nor the best-score object is switched
    // on.
    if (iScore != 0 && iScore >= iHighScore) {
        m_HighscoreObject->setActive(true);
        m_EndEffectObject->setActive(true);
        m_BestscoreObject->setActive(false);
        MCGameServicesManager::Instance().ReportScore(static_cast<int32_t>(iScore));
        engine().module<vt::Preferences>().store().setInt(PrefsKeys::HIGHSCORE, static_cast<int32_t>(iScore));
    } else if (iHighScore != 0) {
        m_BestscoreObject->setActive(true);
        lblBestScore->text = strBestScore + std::to_string(iHighScore);
    }
    MCGameServicesManager::Instance().AskForReview();
}

void MainManager::UpdateItems() {
    vt::logInfo("UpdateItems");
    // Buttons 0 to 2 form the upper row and 3 to 5 the lower. An owned vehicle's button sits 22
    // units higher than a buyable one: -13 against -35, or -157 against -179. The selected picture
    // is set after the loop because the loop gives every button a select or buy picture.
    for (int i = 0; i < 6; ++i) {
        const std::string step = "UpdateItems " + std::to_string(i);
        vt::logInfo(step, " A");
        const vt::Ref<vt::SceneObject>& button = UseArray[i];
        const vt::Vec3 position = button->localPosition();
        vt::logInfo(step, " B");
        button->setActive(true);
        vt::logInfo(step, " C");
        const bool upperRow = i <= 2;
        float y = 0;
        if (CarArray[i] == 1) {
            vt::logInfo(step, " D");
            spriteOf(button).spriteName = "select_" + strLang;
            y = upperRow ? -13.0f : -157.0f;
        } else {
            vt::logInfo(step, " E");
            spriteOf(button).spriteName = "buy_" + strLang;
            y = upperRow ? -35.0f : -179.0f;
        }
        vt::logInfo(step, " F");
        button->setLocalPosition({position.x, y, position.z});
        vt::logInfo(step, " G");
    }
    // at() so a stored index outside 0..5 stops here with a log line instead of reading past the end.
    spriteOf(UseArray.at(static_cast<std::size_t>(iSelectedCar))).spriteName = "selected";
    vt::logInfo("UpdateItems Done");
}

void MainManager::ShowBanner() { MCAdNetworkManager::Instance().ShowBannerAd(); }
void MainManager::HideBanner() { MCAdNetworkManager::Instance().DestroyBannerAd(); }
void MainManager::ShowRectangleAd() { MCAdNetworkManager::Instance().ShowRectangleAd(); }
void MainManager::HideRectAd() { MCAdNetworkManager::Instance().DestroyBannerAd(); }

void MainManager::ShowFullAd() {
    vt::logInfo("ShowFullAd");
    MCAdNetworkManager::Instance().ShowInterstitialAd();
}

}  // namespace velotrax
