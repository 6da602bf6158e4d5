/*
 * Puts a loaded advert on the core's overlay stack and turns the showing, closing and pressing of
 * that overlay into the advert's signals, each raised through postToSelf rather than directly.
 */
#include "platform/services/interstitial_advert.h"

#include "platform/core/log.h"
#include "platform/services/full_screen_layout.h"
#include "platform/services/service_core.h"

namespace vt {

void InterstitialAdvert::show() {
    auto c = core();
    if (!c || isDestroyed()) return;
    if (!isLoaded()) {
        logWarning("services: interstitial '", unitId(), "' shown before it loaded");
        return;
    }
    if (c->fullScreenAdvertShowing()) {
        logWarning("services: interstitial '", unitId(), "' shown over another advert");
        return;
    }
    consumeLoad();
    // The overlay's handlers are kept by the core, not by the advert, so each one tests this weak
    // pointer before it touches the captured this.
    std::weak_ptr<Advert> weak = weak_from_this();
    overlayId_ = c->pushOverlay(
        fullScreenAdvertOverlay(OverlayKind::InterstitialAdvert, "Advertisement", 0),
        [this, weak](const ServiceOverlay&) {
            if (weak.expired()) return;
            overlayId_ = 0;
            postToSelf<InterstitialAdvert>([](InterstitialAdvert& a) { a.closed.raise(); });
        },
        [this, weak] {
            if (!weak.expired()) postToSelf<InterstitialAdvert>([](InterstitialAdvert& a) { a.leavingApplication.raise(); });
        });
    postToSelf<InterstitialAdvert>([](InterstitialAdvert& a) { a.opened.raise(); });
}

}  // namespace vt
