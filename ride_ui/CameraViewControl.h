#pragma once
// The HUD's camera-view button: a click, or one of its keys (C), steps the chase camera to its
// next view.
#include <string_view>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/input/input.h"

namespace velotrax {

class CameraViewControl : public vt::Behaviour {
public:
    CameraViewControl();
    std::string_view typeName() const override { return "CameraViewControl"; }

    std::vector<vt::Key> keys{vt::Key::C};

    void OnClick();
    void onFrame() override;
};

}  // namespace velotrax
