#pragma once
// The loading screen: shows the sprite "loading_" + the device's language on the object named
// "loading", loads "Game" in the background and logs the progress once per frame until the load
// is done ("Loading done", once).
#include <string_view>

#include "platform/core/behaviour.h"
#include "platform/core/routine.h"

namespace velotrax {

class LoadingScript : public vt::Behaviour {
public:
    std::string_view typeName() const override { return "LoadingScript"; }
    void onStarted() override;

private:
    vt::Routine run();
};

}  // namespace velotrax
