#pragma once
// The HUD's nitrous: pressing the nitrous button or a nitrous key (Up arrow, W, Space) switches
// the gauge's isNitrousOn on, letting go switches it off and puts the speed multiplier back to 1
// (the gauge itself only does that when the reserve runs out). It is set on the press only, so a
// reserve that runs out mid-hold stays off (the leftover is kept) until the next press.
#include <string_view>

#include "ride_ui/HoldControl.h"

namespace velotrax {

class NitrousControl : public HoldControl {
public:
    NitrousControl() : HoldControl({vt::Key::Up, vt::Key::W, vt::Key::Space}) {}
    std::string_view typeName() const override { return "NitrousControl"; }

protected:
    void heldChanged(bool held) override;
};

}  // namespace velotrax
