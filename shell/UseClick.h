#pragma once
// A vehicle button of the items panel ("btn_use" 1..6). Its tag names the vehicle and price
// ("Use1" free .. "Use6" 10000 coins; any other tag is vehicle 0, free). An owned vehicle is
// selected free; an unowned one is bought when the total covers the price, else nothing happens.
// Choosing closes the panel, shows the vehicle on the title and re-lays the buttons.
#include <string_view>

#include "shell/ClickHandler.h"

namespace velotrax {

struct VehiclePrice {
    int index;
    int price;
};

// Index and price for a vehicle button's tag (exact, case-sensitive).
VehiclePrice vehiclePriceForTag(std::string_view tag);

class UseClick : public ClickHandler {
public:
    UseClick();
    std::string_view typeName() const override { return "UseClick"; }
    void OnClick() override;
    void HidePopup();
};

}  // namespace velotrax
