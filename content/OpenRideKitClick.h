#pragma once
// The shell settings panel's way into the second menu flow (bikes, environments, power-ups): a
// click loads its splash "Splash" with time running (the open panel has frozen it).
#include <string_view>

#include "platform/core/behaviour.h"

namespace velotrax::content {

class OpenRideKitClick : public vt::Behaviour {
public:
    OpenRideKitClick();
    std::string_view typeName() const override { return "OpenRideKitClick"; }
    void OnClick();
};

}  // namespace velotrax::content
