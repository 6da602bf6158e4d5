#include "content/RideShellLink.h"

#include <string>

#include "platform/audio/audio_source.h"
#include "platform/core/device.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/prefs/preferences.h"
#include "platform/ui/label.h"
#include "menus/BIKESelection.h"
#include "ride/GamePlayController.h"
#include "shell/Localisation.h"
#include "shell/MainManager.h"
#include "shell/PrefsKeys.h"

namespace velotrax::content {

void RideShellLink::onStarted() {
    MainManager& m = MainManager::Instance();
    m.strLang = vt::deviceLanguage();
    m.strScore = std::string(localisedTexts(m.strLang).strScore);
    m.strBestScore = std::string(localisedTexts(m.strLang).strBestScore);
    // The end-of-run screen shares the run with the shell's message for the device's language.
    m.strShare = std::string(localisedTexts(m.strLang).strShare);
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

    // The playing screen: score and coins shown, any shell end-of-run widgets hidden. The ride
    // kit's scenes have none (their own end-of-run screen shows the run).
    for (const auto& widget : {black, endPopup, highscoreObject, bestscoreObject, endEffectObject})
        if (vt::SceneObject* o = widget.get()) o->setActive(false);
    if (vt::Label* label = endScoreLabel.get()) label->text = "0";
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
    // The bike chosen in the ride kit's bike selection; the shell's own selected vehicle is the
    // shell scene's, and the two stores stay apart.
    int selected = BIKESelection::chosenBike(prefs);
    if (selected < 0 || selected >= vehicleCount) {
        vt::logWarning("The chosen bike ", selected, " is not one of this ride's vehicles (0 to ", vehicleCount - 1,
                       "); riding vehicle 0");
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
