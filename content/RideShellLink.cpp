#include "content/RideShellLink.h"

#include "platform/audio/audio_source.h"
#include "platform/core/device.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/prefs/preferences.h"
#include "platform/ui/label.h"
#include "ride/GamePlayController.h"
#include "shell/MainManager.h"
#include "shell/PrefsKeys.h"

namespace velotrax::content {

void RideShellLink::onStarted() {
    MainManager& m = MainManager::Instance();
    m.strLang = vt::deviceLanguage();
    m.strScore = "SCORE";
    m.strBestScore = "BEST SCORE: ";
    m.m_EndSound = endSound;
    loadStoredValues();

    m.m_Black = black;
    m.m_ScoreObject = scoreObject;
    m.lblScore = scoreLabel;
    m.m_CoinObject = coinObject;
    m.m_CoinText = coinText;
    m.m_Endpopup = endPopup;
    m.m_HighscoreObject = highscoreObject;
    m.m_BestscoreObject = bestscoreObject;
    m.m_EndEffectObject = endEffectObject;
    m.lblEndScore = endScoreLabel;
    m.lblBestScore = bestScoreLabel;
    m.m_MusicSource = musicSource;
    m.m_SoundSource = soundSource;
    m.m_GamePlayController = controller;
    applySoundSwitches();

    // The playing screen: score and coins shown, the end-of-run widgets hidden.
    black->setActive(false);
    endPopup->setActive(false);
    highscoreObject->setActive(false);
    bestscoreObject->setActive(false);
    endEffectObject->setActive(false);
    endScoreLabel->text = "0";
    scoreObject->setActive(true);
    coinObject->setActive(true);
    m.iScore = 0;
    m.SetScore(0);
}

void RideShellLink::loadStoredValues() {
    MainManager& m = MainManager::Instance();
    const vt::PreferencesStore& prefs = engine().module<vt::Preferences>().store();
    m.iHighScore = prefs.getInt(PrefsKeys::HIGHSCORE, 0);
    m.iTotalCoin = prefs.getInt(PrefsKeys::TOTAL_COIN, 0);
    int selected = prefs.getInt(PrefsKeys::SELECTED_CAR, 0);
    if (selected < 0 || selected >= vehicleCount) {
        // A damaged store must not index past the bikes; the stored value is left as it is.
        vt::logWarning("Stored ", PrefsKeys::SELECTED_CAR, " ", selected, " is not a vehicle (0 to ",
                       vehicleCount - 1, "); riding vehicle 0");
        selected = 0;
    }
    m.iSelectedCar = selected;
}

void RideShellLink::applySoundSwitches() {
    MainManager& m = MainManager::Instance();
    const vt::PreferencesStore& prefs = engine().module<vt::Preferences>().store();
    // An absent key and 1 both mean on, as the shell reads them.
    const bool music = !prefs.hasKey(PrefsKeys::MUSIC) || prefs.getInt(PrefsKeys::MUSIC) == 1;
    const bool sound = !prefs.hasKey(PrefsKeys::SOUND) || prefs.getInt(PrefsKeys::SOUND) == 1;
    m.bMusic = music;
    m.bSound = sound;
    if (musicSource) {
        musicSource->setVolume(music ? 0.5f : 0.0f);
        if (music && !musicSource->isPlaying()) musicSource->play();
    }
    if (soundSource) soundSource->setVolume(sound ? 1.0f : 0.0f);
}

}  // namespace velotrax::content
