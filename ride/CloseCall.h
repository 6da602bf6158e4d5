#pragma once
// A close-call zone beside a traffic vehicle. The bike entering it earns one unit of nitrous
// (while the reserve is below 100); the bike leaving it more than 20 units from where it entered
// earns the 10-coin award. Nothing else that passes through counts.
#include <string_view>

#include "platform/core/behaviour.h"
#include "platform/core/math.h"

namespace velotrax {

class CloseCall : public vt::Behaviour {
public:
    std::string_view typeName() const override { return "CloseCall"; }

    vt::Vec3 entrancePoint{0};

    void onTriggerEntered(vt::Collider& other) override;
    void onTriggerLeft(vt::Collider& other) override;
};

}  // namespace velotrax
