/*
 * Fills the shell manager for a freshly loaded scene: captions, stored values, widget references
 * and volumes all go into the one MainManager. onStarted does this in a single pass whose order
 * matters, since captions are needed for the score label and audio sources for CheckSound.
 * DoLocalization and CheckSound can also be called by name; both dereference m_MainManager, so
 * they need onStarted to have set it. Lookups find active objects only, so a widget must be taken
 * before it is hidden.
 */
#include "shell/GameScript.h"

#include <string>

#include "platform/audio/audio_source.h"
#include "platform/core/device.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/prefs/preferences.h"
#include "platform/ui/label.h"
#include "platform/ui/sprite.h"
#include "ride/GamePlayController.h"
#include "services/MCAdNetworkManager.h"
#include "shell/Localisation.h"
#include "shell/MainManager.h"
#include "shell/PrefsKeys.h"

namespace velotrax {

namespace {

// An absent object stays an empty reference; its first use fails there.
vt::Ref<vt::SceneObject> find(std::string_view name) { return vt::Ref<vt::SceneObject>(vt::engine().findActive(name)); }

// A component of a named object. The object must exist (a missing one stops the caller here);
// a missing component leaves the reference empty, so its first use stops there instead.
template <class T>
vt::Ref<T> componentOf(std::string_view objectName) {
    vt::SceneObject* object = vt::engine().findActive(objectName);
    if (!object) throw vt::MissingReference("no active object named " + std::string(objectName));
    return vt::Ref<T>(object->get<T>());
}

const char* trueFalse(bool b) { return b ? "True" : "False"; }

}  // namespace

GameScript::GameScript() {
    expose("DoLocalization", &GameScript::DoLocalization);
    expose("CheckSound", &GameScript::CheckSound);
}

void GameScript::onStarted() {
    vt::logInfo("Start");
    // Through the advert managers: an interstitial opened in this scene's load frame would
    // otherwise give back the time scale of the scene before it when it closes.
    MCAdNetworkManager::setGameTimeScale(0);
    m_MainManager = MainManager::Instance();
    MainManager& mm = *m_MainManager;
    mm.m_EndSound = EndSound;

    // Has to run before the score label is composed from strScore, and before the highscore label
    // is hidden, because it looks that label up as an active object.
    DoLocalization();

    vt::PreferencesStore& prefs = engine().module<vt::Preferences>().store();
    mm.iHighScore = prefs.getInt(PrefsKeys::HIGHSCORE, 0);
    mm.iSelectedCar = prefs.getInt(PrefsKeys::SELECTED_CAR, 0);
    // Only the array's fixed length is read here, so it does not matter that its buttons are
    // looked up further down.
    const int vehicles = static_cast<int>(mm.UseArray.size());
    if (mm.iSelectedCar < 0 || mm.iSelectedCar >= vehicles) {
        // A damaged store must not stop the start-up half way (no title, no run); the stored
        // value is left as it is.
        vt::logWarning("Stored ", PrefsKeys::SELECTED_CAR, " ", mm.iSelectedCar, " is not a vehicle (0 to ",
                       vehicles - 1, "); showing vehicle 0");
        mm.iSelectedCar = 0;
    }
    mm.iTotalCoin = prefs.getInt(PrefsKeys::TOTAL_COIN, 0);
    vt::logInfo("Highscore: ", mm.iHighScore);
    vt::logInfo("Selected Car: ", mm.iSelectedCar);
    vt::logInfo("Total Coin: ", mm.iTotalCoin);

    mm.CarArray = {};
    mm.CarArray[0] = 1;
    // The loop writes slot 0 as well, with 0 when nothing is stored, which is why that slot is set
    // again afterwards.
    for (int i = 0; i < 6; ++i) {
        mm.CarArray[i] = prefs.getInt(PrefsKeys::CAR_ARRAY(i), 0);
        vt::logInfo("Car: ", i, " > ", mm.CarArray[i]);
    }
    mm.CarArray[0] = 1;  // vehicle 0 is owned whatever the store says

    mm.m_Black = find("black");
    mm.m_Title = find("title");
    mm.btnStart = find("btn_start");
    mm.m_Penguin = find("penguin");
    mm.m_Infopopup = find("Infopopup");
    // One scene object is taken twice: as an object to show and hide it, and as a label to change
    // its text. Both lookups must come before setActive(false).
    mm.m_ScoreObject = find("Label - Score");
    mm.lblScore = componentOf<vt::Label>("Label - Score");
    // The caption carries no colon of its own: "SCORE" with a score of 12 reads "SCORE: 12". The
    // score itself goes back to 0 only near the end of this method.
    mm.lblScore->text = mm.strScore + ": " + std::to_string(mm.iScore);
    mm.m_ScoreObject->setActive(false);
    mm.btnPause = find("pause");
    mm.btnPlay = find("btn_play");
    mm.btnPlay->setActive(false);
    mm.btnReplay = find("btn_replay");
    mm.btnReplay->setActive(false);
    mm.m_Endpopup = find("Endpopup");
    mm.lblEndScore = componentOf<vt::Label>("Label - End Score");
    mm.lblEndScore->text = "0";
    mm.m_BestscoreObject = find("Label - Best Score");
    mm.lblBestScore = componentOf<vt::Label>("Label - Best Score");
    mm.m_HighscoreObject = find("Label - Highscore");
    mm.m_EndEffectObject = find("fx_effect");
    mm.m_HighscoreObject->setActive(false);
    mm.m_BestscoreObject->setActive(false);
    mm.m_EndEffectObject->setActive(false);
    mm.m_Items = find("Items");
    mm.m_Settings = find("Settings");
    mm.btnSettings = find("btn_settings");
    mm.btnItems = find("btn_items");
    mm.m_CoinObject = find("money");
    mm.m_CoinText = find("Label - Coin");
    mm.btnVideo = find("btn_video");
    mm.m_Tutorial = find("Tutorial");

    mm.UseArray = {};
    // Object names count from 1 and slots from 0: slot 0 holds "btn_use1", slot 5 "btn_use6".
    for (int i = 0; i < 6; ++i) mm.UseArray[i] = find("btn_use" + std::to_string(i + 1));
    // Called once coins, ownership, selection and the use buttons are all in the manager.
    mm.UpdateItems();

    // Both sources must be set before CheckSound, which passes over the volume of an empty
    // reference without an error.
    mm.m_MusicSource = componentOf<vt::AudioSource>("MusicSource");
    mm.m_SoundSource = componentOf<vt::AudioSource>("SoundController");
    CheckSound();

    // The toggles may have started before this script; redraw them from the switches just applied.
    find("toggle_on")->sendByName("UpdateButton");
    find("toggle_on2")->sendByName("UpdateButton");

    mm.iScore = 0;
    mm.SetScore(0);

    // The panels are hidden only now, after the lookups above have found them active.
    mm.m_CoinObject->setActive(false);
    mm.m_Items->setActive(false);
    mm.m_Settings->setActive(false);
    mm.m_Endpopup->setActive(false);
    mm.btnPause->setActive(false);
    mm.m_Tutorial->setActive(false);

    mm.m_GamePlayController = componentOf<GamePlayController>("GameController");
    // Picture names count from 1, so vehicle 0 shows "car1". The range check above keeps a damaged
    // selection from naming a picture that does not exist.
    componentOf<vt::Sprite>("penguin")->spriteName = "car" + std::to_string(mm.iSelectedCar + 1);
}

// Works in two layers. The English captions and the share and frame pictures are applied first; a
// language with its own row then replaces them. A language without one gets the English row back,
// whose suffixedSprites is false, and stops after the first layer.
void GameScript::DoLocalization() {
    vt::logInfo("DoLocalization");
    MainManager& mm = *m_MainManager;
    mm.strLang = vt::deviceLanguage();
    const LocalisedTexts& base = localisedTexts("English");
    mm.strScore = base.strScore;
    mm.strBestScore = base.strBestScore;

    // All five objects are looked up before the early return, so a missing one stops the method in
    // every language, even where its text would not change.
    const vt::Ref<vt::Label> infoText = componentOf<vt::Label>("Label - Info Text");
    const vt::Ref<vt::Label> scoreText = componentOf<vt::Label>("Label - Score Text");
    const vt::Ref<vt::Label> highscoreText = componentOf<vt::Label>("Label - Highscore");
    const vt::Ref<vt::Sprite> shareSprite = componentOf<vt::Sprite>("03_play");
    const vt::Ref<vt::Sprite> frameSprite = componentOf<vt::Sprite>("info 1");
    shareSprite->spriteName = base.shareSprite;
    frameSprite->spriteName = base.infoFrameSprite;
    mm.strShare = base.strShare;

    const LocalisedTexts& texts = localisedTexts(mm.strLang);
    if (!texts.suffixedSprites) return;  // every other language keeps the scene's own texts

    mm.strScore = texts.strScore;
    mm.strBestScore = texts.strBestScore;
    mm.strShare = texts.strShare;
    // An optional without a value keeps the scene's text, and a font size of 0 keeps the built
    // size: Turkish sets 25, Japanese leaves the size alone.
    if (texts.infoText) infoText->text = *texts.infoText;
    if (texts.infoFontSize > 0) infoText->fontSize = texts.infoFontSize;
    if (texts.scoreText) scoreText->text = *texts.scoreText;
    if (texts.highscoreText) highscoreText->text = *texts.highscoreText;
    shareSprite->spriteName = texts.shareSprite;
    frameSprite->spriteName = texts.infoFrameSprite;

    vt::logInfo("DoLocalization2");
    // These names use the engine's full language name, giving "menu_Turkish" or
    // "settings_Japanese@sprite", not the two-letter form of toggleSuffix.
    componentOf<vt::Sprite>("title")->spriteName = "menu_" + mm.strLang;
    componentOf<vt::Sprite>("btn_start")->spriteName = "start_" + mm.strLang;
    componentOf<vt::Sprite>("btn_items")->spriteName = "change_" + mm.strLang;
    componentOf<vt::Sprite>("btn_video")->spriteName = "video_" + mm.strLang;
    componentOf<vt::Sprite>("settings_bg")->spriteName = "settings_" + mm.strLang + "@sprite";
}

// Each switch is on unless the store holds a value other than 1: a missing key or 1 means on, 0 or
// 2 means off. The manager's flags are set even when an audio source is missing, so they follow
// the store and not the scene.
void GameScript::CheckSound() {
    MainManager& mm = *m_MainManager;
    const vt::PreferencesStore& prefs = engine().module<vt::Preferences>().store();

    bool music = true;
    if (!prefs.hasKey(PrefsKeys::MUSIC)) {
        vt::logInfo("MUSIC NOT EXIST");
    } else if (prefs.getInt(PrefsKeys::MUSIC, 0) == 1) {
        vt::logInfo("MUSIC ON");
    } else {
        vt::logInfo("MUSIC OFF");
        music = false;
    }
    mm.bMusic = music;
    if (mm.m_MusicSource) {
        // Music runs at half volume, sounds at full. Switching music off only mutes it here; the
        // source is not stopped.
        mm.m_MusicSource->setVolume(music ? 0.5f : 0.0f);
        if (music) mm.m_MusicSource->play();
    }

    bool sound = true;
    if (!prefs.hasKey(PrefsKeys::SOUND)) {
        vt::logInfo("SOUND NOT EXIST");
    } else if (prefs.getInt(PrefsKeys::SOUND, 0) == 1) {
        vt::logInfo("SOUND ON");
    } else {
        vt::logInfo("SOUND OFF");
        sound = false;
    }
    mm.bSound = sound;
    if (mm.m_SoundSource) mm.m_SoundSource->setVolume(sound ? 1.0f : 0.0f);

    vt::logInfo("Check Sound: ", trueFalse(mm.bSound), " ", trueFalse(mm.bMusic));
}

}  // namespace velotrax
