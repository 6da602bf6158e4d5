#pragma once
// The settings panel's way to the player's options: a click asks the host for its options screen
// (the window has one; headless there is none, and the click only logs that).
#include <functional>
#include <string_view>

#include "platform/core/behaviour.h"

namespace velotrax::content {

class OpenOptionsClick : public vt::Behaviour {
public:
    OpenOptionsClick();
    std::string_view typeName() const override { return "OpenOptionsClick"; }
    void OnClick();
};

// The host's options screen: called to ask for it (it opens before the next frame).
void setOptionsScreenOpener(std::function<void()> opener);
void requestOptionsScreen();

}  // namespace velotrax::content
