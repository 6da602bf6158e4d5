#pragma once
// The items panel's rewarded-video button. A click asks the advert manager for a rewarded video;
// every frame while the button is active it polls the manager's outcome flags: a failure is only
// logged, a completion pays 50 coins once and hides the button until the panel is opened again.
// A flag raised while the panel is closed waits for the next opening.
#include <string_view>

#include "shell/ClickHandler.h"

namespace velotrax {

class VideoClick : public ClickHandler {
public:
    static constexpr int RewardCoins = 50;

    VideoClick();
    std::string_view typeName() const override { return "VideoClick"; }
    void OnClick() override;
    void onFrame() override;
    void AddCoin();
};

}  // namespace velotrax
