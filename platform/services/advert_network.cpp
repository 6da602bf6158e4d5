/*
 * Makes adverts, handing each the unit identifier asked for and the one the settings expect; the
 * two are compared when the advert loads, not here. The network tracks just the latest banner, and
 * weakly, so it keeps no advert alive itself.
 */
#include "platform/services/advert_network.h"

#include "platform/services/service_core.h"

namespace vt {

AdvertNetwork::AdvertNetwork(std::shared_ptr<detail::ServiceCore> core) : core_(std::move(core)) {}

void AdvertNetwork::initialize(std::function<void()> completed) {
    // Set at once, ahead of the queued completion.
    initialized_ = true;
    if (completed) core_->post(std::move(completed));
}

std::shared_ptr<BannerView> AdvertNetwork::createBannerView(const std::string& unitId, BannerSize size,
                                                             BannerPosition position) {
    // The old view is destroyed even if the game still holds it; one that nobody holds has already
    // expired and is skipped.
    if (auto previous = banner_.lock()) previous->destroy();
    auto view = std::make_shared<BannerView>(core_, unitId, core_->settings.bannerUnitId, size, position);
    banner_ = view;
    return view;
}

std::shared_ptr<InterstitialAdvert> AdvertNetwork::createInterstitial(const std::string& unitId) {
    return std::make_shared<InterstitialAdvert>(core_, unitId, core_->settings.interstitialUnitId);
}

std::shared_ptr<RewardedAdvert> AdvertNetwork::createRewarded(const std::string& unitId) {
    return std::make_shared<RewardedAdvert>(core_, unitId, core_->settings.rewardedUnitId);
}

std::shared_ptr<const BannerView> AdvertNetwork::bannerOnScreen() const {
    auto view = banner_.lock();
    return view && view->isOnScreen() ? view : nullptr;
}

}  // namespace vt
