#pragma once
// A full-screen advert that may be closed at any time. Showing a loaded one puts an overlay up
// and raises opened; closing the overlay raises closed. Each advert shows once: after showing it
// is no longer loaded. A press on the advert itself raises leavingApplication.
#include "platform/services/advert.h"

namespace vt {

class InterstitialAdvert final : public Advert {
public:
    using Advert::Advert;

    // Not loaded, or another full-screen advert on screen: nothing is shown (a warning is logged).
    void show();

    Signal<> opened;
    Signal<> closed;
    Signal<> leavingApplication;
};

}  // namespace vt
