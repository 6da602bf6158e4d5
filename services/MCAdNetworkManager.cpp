/*
 * Loads, shows and replaces banner, interstitial and rewarded adverts, and hands full-screen
 * requests to MCVideoAdsManager when it is that network's turn or nothing is loaded here. Init has
 * to run first: it copies the unit ids and loads the first interstitial and rewarded adverts. From
 * then on events drive the cycle: opening freezes the game through PauseGame, closing restores it
 * through ResumeGame and loads a successor. setGameTimeScale lets game code change the speed
 * without breaking a freeze held by either manager.
 */
#include "services/MCAdNetworkManager.h"

#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/services/platform_services.h"
#include "services/MCVideoAdsManager.h"
#include "shell/MainManager.h"

namespace velotrax {

namespace {

constexpr const char* kTag = "[AdNetwork] ";

void logEvent(const char* handler) { vt::logInfo(kTag, handler, " event received"); }
void logEvent(const char* handler, const std::string& message) {
    vt::logInfo(kTag, handler, " event received with message: ", message);
}

}  // namespace

// These strings are what callers by name use, so a renamed method stays reachable only while its
// string is kept.
MCAdNetworkManager::MCAdNetworkManager() {
    expose("Init", &MCAdNetworkManager::Init);
    expose("ShowBannerAd", &MCAdNetworkManager::ShowBannerAd);
    expose("ShowRectangleAd", &MCAdNetworkManager::ShowRectangleAd);
    expose("DestroyBannerAd", &MCAdNetworkManager::DestroyBannerAd);
    expose("ShowInterstitialAd", &MCAdNetworkManager::ShowInterstitialAd);
    expose("ShowRewardedAd", &MCAdNetworkManager::ShowRewardedAd);
}

MCAdNetworkManager& MCAdNetworkManager::Instance() {
    // A manager already being destroyed does not count as live; the search below then runs and the
    // reference is replaced.
    if (MCAdNetworkManager* live = instance.get(); live && !live->isBeingDestroyed()) return *live;
    vt::Engine& engine = vt::engine();
    if (MCAdNetworkManager* found = engine.findBehaviour<MCAdNetworkManager>()) {
        instance = found;
        return *found;
    }
    vt::SceneObject& holder = engine.createObject("AdNetwork Manager");
    MCAdNetworkManager& created = holder.add<MCAdNetworkManager>();
    holder.keepAcrossScenes();
    instance = created;
    return created;
}

void MCAdNetworkManager::resetProcessState() { instance.reset(); }

vt::AdvertNetwork& MCAdNetworkManager::network() const {
    return engine().module<vt::PlatformServices>().advertNetwork();
}

void MCAdNetworkManager::Init() {
    network().setPausesAppUnderFullScreenAdverts(true);
    network().initialize([] {});
    // The ids have to be filled in before the two Setup calls, since each creates its advert from
    // the stored id. No banner is loaded here; that waits for a show request.
    const vt::ServiceSettings& settings = engine().module<vt::PlatformServices>().settings();
    rewardedAdUnitId = settings.rewardedUnitId;
    interstitialAdUnitId = settings.interstitialUnitId;
    bannerViewUnitId = settings.bannerUnitId;
    SetupRewardedAd();
    SetupInterstitialAd();
}

void MCAdNetworkManager::ShowBannerAd() { SetupBannerAd(vt::BannerSize::Standard, vt::BannerPosition::Bottom); }

void MCAdNetworkManager::ShowRectangleAd() {
    SetupBannerAd(vt::BannerSize::MediumRectangle, vt::BannerPosition::Bottom);
}

void MCAdNetworkManager::SetupBannerAd(vt::BannerSize size, vt::BannerPosition position) {
    // The old view is destroyed while bannerView still points to it; after the assignment below
    // this class could no longer reach it.
    DestroyBannerAd();
    bannerView = network().createBannerView(bannerViewUnitId, size, position);
    LoadBannerAd();
}

void MCAdNetworkManager::LoadBannerAd() {
    // Needs a view to be present, which SetupBannerAd provides just before calling. The handlers
    // are attached before load so that no result can arrive unheard.
    vt::BannerView& view = *bannerView;
    view.loaded.subscribe(this, &MCAdNetworkManager::HandleOnBannerAdLoaded);
    view.failedToLoad.subscribe(this, &MCAdNetworkManager::HandleOnBannerAdFailedToLoad);
    view.opening.subscribe(this, &MCAdNetworkManager::HandleOnBannerAdOpened);
    view.closed.subscribe(this, &MCAdNetworkManager::HandleOnBannerAdClosed);
    view.leavingApplication.subscribe(this, &MCAdNetworkManager::HandleOnBannerAdLeavingApplication);
    view.load(CreateAdRequest());
}

void MCAdNetworkManager::DestroyBannerAd() {
    // The pointer stays set after the destroy, so currentBannerView() returns the destroyed view
    // until the next show replaces it.
    if (bannerView) bannerView->destroy();
}

void MCAdNetworkManager::ShowInterstitialAd() {
    // With an advert loaded each time, request 1 is swallowed, 2 is shown by this network, 3 goes
    // to the video manager and 4 comes back here. isAdNetworkInterstitialShowned records whose
    // turn it is.
    if (skipFirstAd) {
        skipFirstAd = false;
        return;
    }
    if (interstitialAd && interstitialAd->isLoaded() && !isAdNetworkInterstitialShowned) {
        isAdNetworkInterstitialShowned = true;
        interstitialAd->show();
        return;
    }
    // Reached on the video network's turn or when nothing is loaded. Either way the flag is
    // cleared, so the next request tries this network first.
    isAdNetworkInterstitialShowned = false;
    MCVideoAdsManager::Instance().ShowInterstitialAd();
}

void MCAdNetworkManager::DestroyInterstitialAd() {
    if (interstitialAd) interstitialAd->destroy();
}

void MCAdNetworkManager::ShowRewardedAd() {
    // The same turn-taking with a flag of its own, but without a swallowed first request: 1 is
    // shown here, 2 by the video manager and 3 here again, as long as an advert is loaded each
    // time.
    if (rewardedAd && rewardedAd->isLoaded() && !isAdNetworkRewardedShowned) {
        isAdNetworkRewardedShowned = true;
        rewardedAd->show();
        return;
    }
    isAdNetworkRewardedShowned = false;
    MCVideoAdsManager::Instance().ShowRewardedAd();
}

void MCAdNetworkManager::SetupRewardedAd() {
    // The previous advert is dropped, not destroyed; its handlers go with it.
    rewardedAd = network().createRewarded(rewardedAdUnitId);
    vt::RewardedAdvert& ad = *rewardedAd;
    ad.loaded.subscribe(this, &MCAdNetworkManager::HandleRewardedAdLoaded);
    ad.failedToLoad.subscribe(this, &MCAdNetworkManager::HandleRewardedAdFailedToLoad);
    ad.opening.subscribe(this, &MCAdNetworkManager::HandleRewardedAdOpening);
    ad.failedToShow.subscribe(this, &MCAdNetworkManager::HandleRewardedAdFailedToShow);
    ad.earnedReward.subscribe(this, &MCAdNetworkManager::HandleUserEarnedReward);
    ad.closed.subscribe(this, &MCAdNetworkManager::HandleRewardedAdClosed);
    ad.load(CreateAdRequest());
}

void MCAdNetworkManager::SetupInterstitialAd() {
    DestroyInterstitialAd();
    interstitialAd = network().createInterstitial(interstitialAdUnitId);
    vt::InterstitialAdvert& ad = *interstitialAd;
    ad.loaded.subscribe(this, &MCAdNetworkManager::HandleOnInterstitialAdLoaded);
    ad.failedToLoad.subscribe(this, &MCAdNetworkManager::HandleOnInterstitialAdFailedToLoad);
    ad.opened.subscribe(this, &MCAdNetworkManager::HandleOnInterstitialAdOpened);
    ad.closed.subscribe(this, &MCAdNetworkManager::HandleOnInterstitialAdClosed);
    ad.leavingApplication.subscribe(this, &MCAdNetworkManager::HandleOnInterstitialAdLeavingApplication);
    ad.load(CreateAdRequest());
}

vt::AdvertRequest MCAdNetworkManager::CreateAdRequest() const { return vt::AdvertRequest{{"SIMULATOR"}}; }

void MCAdNetworkManager::PauseGame() {
    vt::AudioSystem& audio = engine().module<vt::AudioSystem>();
    // Both values are saved before they are overwritten; saved afterwards, they would make
    // ResumeGame restore 0. From volume 0.8 and time scale 1 the game drops to 0 and 0, and later
    // returns to 0.8 and 1.
    lastAudioVolume = audio.masterVolume();
    audio.setMasterVolume(0);
    lastTimeScale = engine().time().timeScale;
    engine().time().timeScale = 0;
    holdsGameFrozen_ = true;
}

void MCAdNetworkManager::ResumeGame() {
    // This can run more than once for one advert, as when a reward is followed by the close. The
    // saved values are not cleared, so a repeat writes the same numbers again.
    engine().module<vt::AudioSystem>().setMasterVolume(lastAudioVolume);
    engine().time().timeScale = lastTimeScale;
    holdsGameFrozen_ = false;
}

void MCAdNetworkManager::setGameTimeScale(float scale) {
    // Neither manager is created here: one that does not exist yet has no advert up.
    bool kept = false;
    if (MCAdNetworkManager* ads = instance.get()) kept = ads->keepTimeScaleForAdvertEnd(scale);
    // The call stands to the left of || so that it runs even when kept is already true. The other
    // way round, short-circuiting would skip the video manager, and a freeze it also holds would
    // end with an outdated scale.
    if (MCVideoAdsManager* video = MCVideoAdsManager::instance.get())
        kept = video->keepTimeScaleForAdvertEnd(scale) || kept;
    if (!kept) vt::engine().time().timeScale = scale;
}

bool MCAdNetworkManager::keepTimeScaleForAdvertEnd(float scale) {
    if (!holdsGameFrozen_) return false;
    // The engine's scale stays at 0 for now: a request for 1 during an advert is only stored here,
    // and ResumeGame applies it.
    lastTimeScale = scale;
    return true;
}

void MCAdNetworkManager::HandleRewardedAdLoaded() { logEvent("HandleRewardedAdLoaded"); }

void MCAdNetworkManager::HandleRewardedAdFailedToLoad(const std::string& message) {
    logEvent("HandleRewardedAdFailedToLoad", message);
}

void MCAdNetworkManager::HandleRewardedAdOpening() {
    logEvent("HandleRewardedAdOpening");
    // The freeze begins with this event and not with show(), so the game keeps running until the
    // event arrives.
    PauseGame();
}

void MCAdNetworkManager::HandleRewardedAdFailedToShow(const std::string& message) {
    logEvent("HandleRewardedAdFailedToShow", message);
    ResumeGame();
    MainManager::Instance().isVideoFailed = true;
}

void MCAdNetworkManager::HandleUserEarnedReward(const vt::AdvertReward& reward) {
    vt::logInfo(kTag, "HandleUserEarnedReward event received for ", reward.amount, " ", reward.type);
    // Sound and time come back with the reward, without waiting for the close event.
    ResumeGame();
    MainManager::Instance().isVideoCompleted = true;
}

void MCAdNetworkManager::HandleRewardedAdClosed() {
    logEvent("HandleRewardedAdClosed");
    ResumeGame();
    MainManager::Instance().isVideoFailed = true;
    // The advert just closed is not shown again; its replacement is requested now so that a later
    // request can find it loaded.
    SetupRewardedAd();
}

void MCAdNetworkManager::HandleOnInterstitialAdLoaded() { logEvent("HandleOnInterstitialAdLoaded"); }

// Only logged, with no new load from here. While nothing is loaded, ShowInterstitialAd passes its
// requests on to the video manager.
void MCAdNetworkManager::HandleOnInterstitialAdFailedToLoad(const std::string& message) {
    logEvent("HandleOnInterstitialAdFailedToLoad", message);
}

void MCAdNetworkManager::HandleOnInterstitialAdOpened() {
    logEvent("HandleOnInterstitialAdOpened");
    PauseGame();
}

void MCAdNetworkManager::HandleOnInterstitialAdClosed() {
    logEvent("HandleOnInterstitialAdClosed");
    ResumeGame();
    SetupInterstitialAd();
}

void MCAdNetworkManager::HandleOnInterstitialAdLeavingApplication() {
    logEvent("HandleOnInterstitialAdLeavingApplication");
    // Leaving for another application ends the freeze as well. A close event that follows restores
    // the same values and loads the next advert.
    ResumeGame();
}

void MCAdNetworkManager::HandleOnBannerAdLoaded() { logEvent("HandleOnBannerAdLoaded"); }

void MCAdNetworkManager::HandleOnBannerAdFailedToLoad(const std::string& message) {
    logEvent("HandleOnBannerAdFailedToLoad", message);
}

void MCAdNetworkManager::HandleOnBannerAdOpened() { logEvent("HandleOnBannerAdOpened"); }
void MCAdNetworkManager::HandleOnBannerAdClosed() { logEvent("HandleOnBannerAdClosed"); }
void MCAdNetworkManager::HandleOnBannerAdLeavingApplication() { logEvent("HandleOnBannerAdLeavingApplication"); }

}  // namespace velotrax
