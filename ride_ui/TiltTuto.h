#pragma once
// The tilt-steering tutorial card: it removes itself 3 s of game time after it is first shown,
// and whenever it is disabled (that removal, or anything earlier) it starts the run.
#include <string_view>

#include "platform/core/behaviour.h"
#include "platform/core/handle.h"

namespace velotrax {

class GamePlayController;

class TiltTuto : public vt::Behaviour {
public:
    std::string_view typeName() const override { return "TiltTuto"; }

    vt::Ref<GamePlayController> controller;  // whose run the card starts

    void onStarted() override;
    void onDisabled() override;
};

}  // namespace velotrax
