#pragma once
// The stand-in for the banner, interstitial and rewarded advert network. It makes the adverts
// (see advert.h for how they load and report); it keeps the single banner slot, so creating a
// banner or medium-rectangle view destroys the view before it.
#include <functional>
#include <memory>
#include <string>

#include "platform/services/banner_view.h"
#include "platform/services/interstitial_advert.h"
#include "platform/services/rewarded_advert.h"

namespace vt {

class AdvertNetwork {
public:
    explicit AdvertNetwork(std::shared_ptr<detail::ServiceCore> core);

    // The completion runs at the next frame.
    void initialize(std::function<void()> completed);
    bool isInitialized() const { return initialized_; }
    // A phone option: keep the game paused in the background while a full-screen advert is up.
    // The desktop never goes to the background; the choice is only kept.
    void setPausesAppUnderFullScreenAdverts(bool on) { pausesApp_ = on; }
    bool pausesAppUnderFullScreenAdverts() const { return pausesApp_; }

    std::shared_ptr<BannerView> createBannerView(const std::string& unitId, BannerSize size, BannerPosition position);
    std::shared_ptr<InterstitialAdvert> createInterstitial(const std::string& unitId);
    std::shared_ptr<RewardedAdvert> createRewarded(const std::string& unitId);

    // The view in the banner slot while it is on screen, else null.
    std::shared_ptr<const BannerView> bannerOnScreen() const;

private:
    std::shared_ptr<detail::ServiceCore> core_;
    std::weak_ptr<BannerView> banner_;
    bool initialized_ = false;
    bool pausesApp_ = false;
};

}  // namespace vt
