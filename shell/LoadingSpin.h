#pragma once
// A spinning loading indicator: turns about its own axes by rotationDirection degrees per second
// of game time, and one second of game time after it starts, loads the environment scene chosen
// in the environment selection (levelSelection::levelName) in the background.
#include <string_view>

#include "platform/core/behaviour.h"
#include "platform/core/math.h"
#include "platform/core/routine.h"

namespace velotrax {

class LoadingSpin : public vt::Behaviour {
public:
    std::string_view typeName() const override { return "LoadingSpin"; }

    vt::Vec3 rotationDirection{0, 0, 0};

    void onStarted() override;
    void onFrame() override;

private:
    vt::Routine run();
};

}  // namespace velotrax
