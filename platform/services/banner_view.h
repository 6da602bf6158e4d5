#pragma once
// A banner or medium-rectangle view. The network keeps one slot for both: making a view destroys
// the one before it. A view is on screen from its loaded event until it is destroyed.
#include "platform/services/advert.h"
#include "platform/services/service_overlay.h"

namespace vt {

enum class BannerSize { Standard, MediumRectangle };
enum class BannerPosition { Bottom, Top };

class BannerView final : public Advert {
public:
    BannerView(std::weak_ptr<detail::ServiceCore> core, std::string unitId, std::string expectedUnitId,
               BannerSize size, BannerPosition position);

    BannerSize size() const { return size_; }
    BannerPosition position() const { return position_; }
    bool isOnScreen() const { return isLoaded(); }
    // Where it sits on the canvas (centred horizontally).
    OverlayRect frame() const;
    // The player taps the banner: it opens the advertiser's page outside the game and comes back.
    void press();

    Signal<> opening;
    Signal<> closed;
    Signal<> leavingApplication;

private:
    BannerSize size_;
    BannerPosition position_;
};

}  // namespace vt
