/*
 * Shows a loaded advert as a timed overlay and, when that overlay closes, decides from the time
 * watched whether the reward is raised before closed.
 */
#include "platform/services/rewarded_advert.h"

#include "platform/services/full_screen_layout.h"
#include "platform/services/service_core.h"

namespace vt {

void RewardedAdvert::show() {
    auto c = core();
    if (!c || isDestroyed()) return;
    const char* refusal = !isLoaded() ? "advert not loaded"
                          : c->fullScreenAdvertShowing() ? "another advert is on screen"
                                                         : nullptr;
    if (refusal) {
        std::string message = refusal;
        postToSelf<RewardedAdvert>([message](RewardedAdvert& a) { a.failedToShow.raise(message); });
        return;
    }
    consumeLoad();
    // Copied at showing time, so a change of settings while the advert is up does not alter what
    // it pays.
    const AdvertReward reward{c->settings.rewardType, c->settings.rewardAmount};
    std::weak_ptr<Advert> weak = weak_from_this();
    overlayId_ = c->pushOverlay(
        fullScreenAdvertOverlay(OverlayKind::RewardedAdvert, "Advertisement", c->settings.rewardedSeconds),
        [this, weak, reward](const ServiceOverlay& o) {
            if (weak.expired()) return;
            overlayId_ = 0;
            // Worked out now because the overlay object is gone by the time the posted call runs.
            const bool paid = o.watchedToEnd();
            postToSelf<RewardedAdvert>([paid, reward](RewardedAdvert& a) {
                if (paid) a.earnedReward.raise(reward);
                // A reward handler may have destroyed the advert, so this is tested again between
                // the two signals.
                if (!a.isDestroyed()) a.closed.raise();
            });
        });
    postToSelf<RewardedAdvert>([](RewardedAdvert& a) { a.opening.raise(); });
}

}  // namespace vt
