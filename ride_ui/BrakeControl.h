#pragma once
// The HUD's brake: UIControl::isBrakesOn is true exactly while the brake button or a brake key
// (Down arrow, S) is held.
#include <string_view>

#include "ride_ui/HoldControl.h"

namespace velotrax {

class BrakeControl : public HoldControl {
public:
    BrakeControl() : HoldControl({vt::Key::Down, vt::Key::S}) {}
    std::string_view typeName() const override { return "BrakeControl"; }

protected:
    void whileHeldState(bool held) override;
};

}  // namespace velotrax
