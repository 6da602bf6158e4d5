#pragma once
// Turns a showroom stand (and the bike on it) about the world's up axis at a steady pace of game
// time, so every side of the model comes round.
#include <string_view>

#include "platform/core/behaviour.h"

namespace velotrax::content {

class Turntable : public vt::Behaviour {
public:
    std::string_view typeName() const override { return "Turntable"; }

    float degreesPerSecond = 30;

    void onFrame() override;
};

}  // namespace velotrax::content
