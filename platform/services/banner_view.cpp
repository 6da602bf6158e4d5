/*
 * Works out the banner's rectangle from its size and position, and turns a tap into the signals of
 * a trip out of the game and back.
 */
#include "platform/services/banner_view.h"

namespace vt {

BannerView::BannerView(std::weak_ptr<detail::ServiceCore> core, std::string unitId, std::string expectedUnitId,
                       BannerSize size, BannerPosition position)
    : Advert(std::move(core), std::move(unitId), std::move(expectedUnitId)), size_(size), position_(position) {}

OverlayRect BannerView::frame() const {
    // The phone sizes (320 x 50 and 300 x 250 points) at the canvas's two pixels per point.
    const float w = size_ == BannerSize::Standard ? 640.0f : 600.0f;
    const float h = size_ == BannerSize::Standard ? 100.0f : 500.0f;
    // y is measured from the bottom edge, so a standard banner at the top starts 100 below the
    // canvas height.
    const float y = position_ == BannerPosition::Bottom ? 0.0f : kServiceCanvasHeight - h;
    return {(kServiceCanvasWidth - w) / 2, y, w, h};
}

void BannerView::press() {
    if (!isOnScreen()) return;
    // One delivery raises all three, which fixes their order; destroying the view before it runs
    // drops them together.
    postToSelf<BannerView>([](BannerView& b) {
        b.opening.raise();
        b.leavingApplication.raise();
        b.closed.raise();
    });
}

}  // namespace vt
