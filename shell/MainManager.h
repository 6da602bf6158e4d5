#pragma once
// The shell manager: the one long-lived behaviour that the shell's screens share. It holds the
// shell's widget references (wired by the shell scene script), the run's score and the stored
// high score, the coin total, vehicle ownership and selection, the music and sound switches and
// the rewarded-video outcome flags that the advert managers set. When started it starts the
// service managers and shows the banner; it starts a run (a 3 s tutorial on the first three),
// keeps the score and coin labels current, shows the end popup with the high-score rule, lays
// out the items panel's vehicle buttons and forwards advert requests to the advert manager.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/audio/audio_clip.h"
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"

namespace vt {
class AudioSource;
class Label;
}  // namespace vt

namespace velotrax {

class GamePlayController;

class MainManager : public vt::Behaviour {
public:
    MainManager();
    std::string_view typeName() const override { return "MainManager"; }

    // The live manager; searches the loaded scenes, else creates "Main Manager" kept across scenes.
    static MainManager& Instance();
    static void resetProcessState();

    // Localised captions.
    std::string strScore;
    std::string strBestScore;
    std::string strShare;
    std::string strLang;

    // Widgets.
    vt::Ref<vt::SceneObject> m_Black;
    vt::Ref<vt::SceneObject> m_Title;
    vt::Ref<vt::SceneObject> m_Infopopup;
    vt::Ref<vt::SceneObject> m_Penguin;
    vt::Ref<vt::SceneObject> btnStart;
    vt::Ref<vt::SceneObject> btnPause;
    vt::Ref<vt::SceneObject> btnPlay;
    vt::Ref<vt::SceneObject> btnReplay;
    vt::Ref<vt::SceneObject> btnItems;
    vt::Ref<vt::SceneObject> btnSettings;
    vt::Ref<vt::SceneObject> btnVideo;
    vt::Ref<vt::SceneObject> m_ScoreObject;
    vt::Ref<vt::Label> lblScore;
    vt::Ref<vt::SceneObject> m_CoinObject;
    vt::Ref<vt::SceneObject> m_CoinText;
    vt::Ref<vt::SceneObject> m_Items;
    vt::Ref<vt::SceneObject> m_Settings;
    vt::Ref<vt::SceneObject> m_Endpopup;
    vt::Ref<vt::SceneObject> m_HighscoreObject;
    vt::Ref<vt::SceneObject> m_BestscoreObject;
    vt::Ref<vt::SceneObject> m_EndEffectObject;
    vt::Ref<vt::Label> lblEndScore;
    vt::Ref<vt::Label> lblBestScore;
    vt::Ref<vt::SceneObject> m_Tutorial;

    // Run and player state.
    int64_t iScore = 0;
    int64_t iHighScore = 0;
    bool bMusic = true;
    bool bSound = true;
    int iTotalCoin = 0;
    int iSelectedCar = 0;
    std::array<vt::Ref<vt::SceneObject>, 6> UseArray{};
    std::array<int, 6> CarArray{};
    vt::Ref<vt::AudioSource> m_MusicSource;
    vt::Ref<vt::AudioSource> m_SoundSource;
    vt::SharedClip m_EndSound;
    vt::Ref<GamePlayController> m_GamePlayController;
    bool isVideoCompleted = false;
    bool isVideoFailed = false;

    static inline vt::Ref<MainManager> _instance;

    void onStarted() override;

    void StartGame();
    void HideTutorial();
    // Cancels what a run scheduled on the manager (its tutorial's hide); done when the scene is
    // replaced and when a run starts.
    void cancelRunCalls();
    // score: the run's coin count so far.
    void SetScore(int score);
    void GameOver();
    void UpdateItems();

    void ShowBanner();
    void HideBanner();
    void ShowRectangleAd();
    void HideRectAd();
    void ShowFullAd();
};

}  // namespace velotrax
