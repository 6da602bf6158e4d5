#pragma once
// Removes its scene object once no camera sees it any more.
#include <string_view>

#include "platform/core/behaviour.h"

namespace velotrax {

class Destroyer : public vt::Behaviour {
public:
    std::string_view typeName() const override { return "Destroyer"; }
    void onNoLongerVisible() override;
};

}  // namespace velotrax
