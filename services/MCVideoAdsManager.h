#pragma once
// The second advert manager: the video network with the full-screen placement "video" and the
// rewarded placement "rewardedVideo". It listens to the network's four callbacks; a started
// advert freezes the game (master volume and time scale 0) and only the finish callback lifts
// it. Only the rewarded placement reports to the shell manager's isVideoCompleted /
// isVideoFailed flags, and a rewarded request that finds nothing ready fails at once.
#include <string>
#include <string_view>

#include "platform/core/behaviour.h"
#include "platform/core/handle.h"
#include "platform/services/video_advert_network.h"

namespace velotrax {

class MCVideoAdsManager : public vt::Behaviour {
public:
    MCVideoAdsManager();
    std::string_view typeName() const override { return "MCVideoAdsManager"; }

    static inline constexpr std::string_view kVideoPlacement = "video";
    static inline constexpr std::string_view kRewardedPlacement = "rewardedVideo";

    // The live manager; searches the loaded scenes, else creates one on an object kept across scenes.
    static MCVideoAdsManager& Instance();
    static void resetProcessState();
    static inline vt::Ref<MCVideoAdsManager> instance;

    void Setup();
    void Init();
    void ShowRewardedAd();
    void ShowInterstitialAd();
    void PauseGame();
    void ResumeGame();
    // While this manager holds the game frozen for an advert, a time scale the game sets is what
    // the advert's end restores (returns true); otherwise it returns false and changes nothing.
    bool keepTimeScaleForAdvertEnd(float scale);

    // Listener callbacks of the video network.
    void OnVideoAdsReady(const std::string& placement);
    void OnVideoAdsDidStart(const std::string& placement);
    void OnVideoAdsDidFinish(const std::string& placement, vt::VideoResult result);
    void OnVideoAdsDidError(const std::string& message);

    bool showsRewarded() const { return isRewarded; }

private:
    vt::VideoAdvertNetwork& network() const;

    // The engine's normal values, so a finish that comes before any start unfreezes nothing wrong.
    float lastAudioVolume = 1;
    float lastTimeScale = 1;
    bool holdsGameFrozen_ = false;  // between PauseGame and the restore
    bool isRewarded = false;
};

}  // namespace velotrax
