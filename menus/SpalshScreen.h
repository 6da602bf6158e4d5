#pragma once
// The splash scene: fades the logo in, keeps the screen awake, and loads "MainMenu" two seconds
// after it starts, or at once while the pointer is held. Escape held quits.
#include <string_view>

#include "platform/core/behaviour.h"
#include "platform/core/handle.h"

namespace velotrax {

class SpalshScreen : public vt::Behaviour {
public:
    SpalshScreen();
    std::string_view typeName() const override { return "SpalshScreen"; }

    // The logo whose alpha fades to 1 (its sprite, else its renderer's colour, else its 3D text).
    vt::Ref<vt::SceneObject> logo;

    // Called by name: loads "MainMenu" with the immediate load.
    void loadMenuLevel();

    void onStarted() override;
    void onFrame() override;
};

}  // namespace velotrax
