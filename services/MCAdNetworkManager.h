#pragma once
// The advert manager the shell talks to. It drives the banner / interstitial / rewarded network:
// one banner slot (standard banner or medium rectangle, each show replaces the view before it),
// full-screen requests that swallow the first one of the process and then alternate with the
// video network, and rewarded requests that alternate the same way. While a full-screen advert
// is up the game is frozen (master volume and time scale 0) and the handlers restore both. The
// outcome of a rewarded video is reported only through the shell manager's isVideoCompleted /
// isVideoFailed flags. Network events arrive on the main thread at the next frame.
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/behaviour.h"
#include "platform/core/handle.h"
#include "platform/services/advert_network.h"

namespace velotrax {

class MCAdNetworkManager : public vt::Behaviour {
public:
    MCAdNetworkManager();
    std::string_view typeName() const override { return "MCAdNetworkManager"; }

    // The live manager; searches the loaded scenes, else creates one on an object kept across scenes.
    static MCAdNetworkManager& Instance();
    static void resetProcessState();
    static inline vt::Ref<MCAdNetworkManager> instance;

    void Init();
    void ShowBannerAd();
    void ShowRectangleAd();
    void SetupBannerAd(vt::BannerSize size, vt::BannerPosition position);
    void LoadBannerAd();
    void DestroyBannerAd();
    void ShowInterstitialAd();
    void DestroyInterstitialAd();
    void ShowRewardedAd();
    void SetupRewardedAd();
    void SetupInterstitialAd();
    vt::AdvertRequest CreateAdRequest() const;
    void PauseGame();
    void ResumeGame();
    // While this manager holds the game frozen for an advert, a time scale the game sets is what
    // the advert's end restores (returns true); otherwise it returns false and changes nothing.
    bool keepTimeScaleForAdvertEnd(float scale);
    // The game's own time scale (a screen freezing or running the game): set now, or, while an
    // advert of either manager holds the game frozen, kept for the advert's end. A scene that
    // starts under an advert opened in its load frame thus gets what its script asked for.
    static void setGameTimeScale(float scale);

    // Network events.
    void HandleRewardedAdLoaded();
    void HandleRewardedAdFailedToLoad(const std::string& message);
    void HandleRewardedAdOpening();
    void HandleRewardedAdFailedToShow(const std::string& message);
    void HandleUserEarnedReward(const vt::AdvertReward& reward);
    void HandleRewardedAdClosed();
    void HandleOnInterstitialAdLoaded();
    void HandleOnInterstitialAdFailedToLoad(const std::string& message);
    void HandleOnInterstitialAdOpened();
    void HandleOnInterstitialAdClosed();
    void HandleOnInterstitialAdLeavingApplication();
    void HandleOnBannerAdLoaded();
    void HandleOnBannerAdFailedToLoad(const std::string& message);
    void HandleOnBannerAdOpened();
    void HandleOnBannerAdClosed();
    void HandleOnBannerAdLeavingApplication();

    // Read-only views for the shell and for tests.
    const std::shared_ptr<vt::BannerView>& currentBannerView() const { return bannerView; }
    bool skipsNextFullScreenRequest() const { return skipFirstAd; }

private:
    vt::AdvertNetwork& network() const;

    std::shared_ptr<vt::RewardedAdvert> rewardedAd;
    std::shared_ptr<vt::InterstitialAdvert> interstitialAd;
    std::shared_ptr<vt::BannerView> bannerView;
    std::string rewardedAdUnitId;
    std::string interstitialAdUnitId;
    std::string bannerViewUnitId;
    bool isAdNetworkRewardedShowned = false;
    bool isAdNetworkInterstitialShowned = false;
    // The engine's normal values, so a restore that comes before any pause unfreezes nothing wrong.
    float lastAudioVolume = 1;
    float lastTimeScale = 1;
    bool holdsGameFrozen_ = false;  // between PauseGame and the restore
    bool skipFirstAd = true;
};

}  // namespace velotrax
