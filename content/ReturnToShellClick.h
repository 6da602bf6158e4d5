#pragma once
// The showcase's way home: a click loads the shell scene "Game", which returns to its title.
#include <string_view>

#include "platform/core/behaviour.h"

namespace velotrax::content {

class ReturnToShellClick : public vt::Behaviour {
public:
    ReturnToShellClick();
    std::string_view typeName() const override { return "ReturnToShellClick"; }
    void OnClick();
};

}  // namespace velotrax::content
