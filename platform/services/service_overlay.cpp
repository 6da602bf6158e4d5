/*
 * Works out how much of a timed overlay is still to be watched and which kinds count as
 * full-screen adverts.
 */
#include "platform/services/service_overlay.h"

#include <cmath>

#include "platform/core/time.h"

namespace vt {

int ServiceOverlay::countdown() const {
    const double left = lengthSeconds - shownSeconds;
    // Rounding slack must not add a second: 5 seconds with 2 shown gives 3, not 4.
    return left <= kTimeEpsilon ? 0 : int(std::ceil(left - kTimeEpsilon));
}

bool ServiceOverlay::watchedToEnd() const { return shownSeconds + kTimeEpsilon >= lengthSeconds; }

bool ServiceOverlay::isFullScreenAdvert() const {
    return kind == OverlayKind::InterstitialAdvert || kind == OverlayKind::RewardedAdvert ||
           kind == OverlayKind::VideoAdvert || kind == OverlayKind::RewardedVideoAdvert;
}

}  // namespace vt
