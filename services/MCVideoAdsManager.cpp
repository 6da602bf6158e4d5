/*
 * Shows rewarded and plain video adverts from the video network and freezes the game while one
 * plays. Setup connects the event handlers, a Show call picks the placement, and the start and
 * finish events do the rest: pause, report, resume. isRewarded ties the two ends together, since
 * the finish handler consults it to decide whether the shell manager hears of the outcome.
 */
#include "services/MCVideoAdsManager.h"

#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/services/platform_services.h"
#include "shell/MainManager.h"

namespace velotrax {

namespace {
constexpr const char* kTag = "[VideoAds] ";
}

MCVideoAdsManager::MCVideoAdsManager() {
    expose("Setup", &MCVideoAdsManager::Setup);
    expose("Init", &MCVideoAdsManager::Init);
    expose("ShowRewardedAd", &MCVideoAdsManager::ShowRewardedAd);
    expose("ShowInterstitialAd", &MCVideoAdsManager::ShowInterstitialAd);
}

MCVideoAdsManager& MCVideoAdsManager::Instance() {
    // The reference alone is not enough: an object being destroyed may still be reachable through
    // it, so that state is checked too.
    if (MCVideoAdsManager* live = instance.get(); live && !live->isBeingDestroyed()) return *live;
    vt::Engine& engine = vt::engine();
    if (MCVideoAdsManager* found = engine.findBehaviour<MCVideoAdsManager>()) {
        instance = found;
        return *found;
    }
    vt::SceneObject& holder = engine.createObject("VideoAds Manager");
    MCVideoAdsManager& created = holder.add<MCVideoAdsManager>();
    holder.keepAcrossScenes();
    instance = created;
    return created;
}

void MCVideoAdsManager::resetProcessState() { instance.reset(); }

vt::VideoAdvertNetwork& MCVideoAdsManager::network() const {
    return engine().module<vt::PlatformServices>().videoNetwork();
}

void MCVideoAdsManager::Setup() {
    vt::VideoAdvertNetwork& video = network();
    // The guard covers the subscriptions too: once the network is initialized, a second Setup or
    // Init leaves before the handlers are added again.
    if (!video.isSupported() || video.isInitialized()) return;
    // The handlers go in before initialize, so that a placement that becomes ready early is not
    // missed.
    video.placementReady.subscribe(this, &MCVideoAdsManager::OnVideoAdsReady);
    video.placementStarted.subscribe(this, &MCVideoAdsManager::OnVideoAdsDidStart);
    video.placementFinished.subscribe(this, &MCVideoAdsManager::OnVideoAdsDidFinish);
    video.errorRaised.subscribe(this, &MCVideoAdsManager::OnVideoAdsDidError);
    video.initialize(engine().module<vt::PlatformServices>().settings().videoGameId, false);
}

void MCVideoAdsManager::Init() { Setup(); }

void MCVideoAdsManager::ShowRewardedAd() {
    // Set before show, so that the flag is right when the video's events arrive. With no video
    // ready, failure is reported at once, and code watching the shell manager's flags still gets
    // an answer.
    isRewarded = true;
    const std::string placement(kRewardedPlacement);
    if (network().isReady(placement))
        network().show(placement);
    else
        MainManager::Instance().isVideoFailed = true;
}

void MCVideoAdsManager::ShowInterstitialAd() {
    isRewarded = false;
    const std::string placement(kVideoPlacement);
    // With no video ready, nothing is shown and nothing is reported.
    if (network().isReady(placement)) network().show(placement);
}

void MCVideoAdsManager::PauseGame() {
    vt::AudioSystem& audio = engine().module<vt::AudioSystem>();
    // This manager saves a pair of values of its own, separate from those in MCAdNetworkManager,
    // and reads them before writing the zeros.
    lastAudioVolume = audio.masterVolume();
    audio.setMasterVolume(0);
    lastTimeScale = engine().time().timeScale;
    engine().time().timeScale = 0;
    holdsGameFrozen_ = true;
}

void MCVideoAdsManager::ResumeGame() {
    engine().module<vt::AudioSystem>().setMasterVolume(lastAudioVolume);
    engine().time().timeScale = lastTimeScale;
    holdsGameFrozen_ = false;
}

bool MCVideoAdsManager::keepTimeScaleForAdvertEnd(float scale) {
    // False tells setGameTimeScale that no freeze is held here, so it sets the scale directly
    // unless the other manager keeps it.
    if (!holdsGameFrozen_) return false;
    lastTimeScale = scale;
    return true;
}

void MCVideoAdsManager::OnVideoAdsReady(const std::string& placement) {
    vt::logInfo(kTag, "OnVideoAdsReady placement: ", placement);
}

void MCVideoAdsManager::OnVideoAdsDidStart(const std::string& placement) {
    vt::logInfo(kTag, "OnVideoAdsDidStart placement: ", placement);
    PauseGame();
}

void MCVideoAdsManager::OnVideoAdsDidFinish(const std::string& placement, vt::VideoResult result) {
    vt::logInfo(kTag, "OnVideoAdsDidFinish placement: ", placement, " result: ", static_cast<int>(result));
    // A skipped video counts as failed; only Finished sets isVideoCompleted. For a plain video the
    // outcome is just logged.
    switch (result) {
        case vt::VideoResult::Failed:
            vt::logInfo(kTag, "The ad failed to be shown.");
            if (isRewarded) MainManager::Instance().isVideoFailed = true;
            break;
        case vt::VideoResult::Skipped:
            vt::logInfo(kTag, "The ad was skipped before reaching the end.");
            if (isRewarded) MainManager::Instance().isVideoFailed = true;
            break;
        case vt::VideoResult::Finished:
            vt::logInfo(kTag, "The ad was successfully shown.");
            if (isRewarded) MainManager::Instance().isVideoCompleted = true;
            break;
        default:
            break;
    }
    // Placed after the switch so that each result, unlisted values included, brings back sound and
    // time.
    ResumeGame();
}

void MCVideoAdsManager::OnVideoAdsDidError(const std::string& message) {
    vt::logInfo(kTag, "OnVideoAdsDidError message: ", message);
}

}  // namespace velotrax
