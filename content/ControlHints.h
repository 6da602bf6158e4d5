#pragma once
// The title's steering text where the game is steered by keys or a pad (no accelerometer): the
// keys to press instead of "tilt your device", while the player's hints option is on. Put back
// as the scene made it when the option goes off. Sits on the title's information box.
#include <string>
#include <string_view>

#include "platform/core/behaviour.h"

namespace velotrax::content {

class ControlHints : public vt::Behaviour {
public:
    std::string_view typeName() const override { return "ControlHints"; }
    void onAfterFrame() override;

    // The hint in a language ("English", "Japanese", "Turkish"; English for any other).
    static std::string hintText(std::string_view language);

private:
    bool shown_ = false;
    std::string sceneText_, sceneFrame_;
    int sceneFontSize_ = 0;
};

}  // namespace velotrax::content
