#pragma once
// A full-screen advert that pays when watched to the end. Its overlay counts down the advert's
// length (real time); closing after the end raises earnedReward and then closed, closing earlier
// raises closed alone. Showing one that is not loaded, or over another full-screen advert, raises
// failedToShow instead. Each advert shows once.
#include "platform/services/advert.h"

namespace vt {

struct AdvertReward {
    std::string type;
    double amount = 0;
};

class RewardedAdvert final : public Advert {
public:
    using Advert::Advert;

    void show();

    Signal<> opening;
    Signal<const std::string&> failedToShow;
    Signal<const AdvertReward&> earnedReward;
    Signal<> closed;
};

}  // namespace vt
