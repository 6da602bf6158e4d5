#pragma once
// The shell scene's script. When its scene starts it freezes game time, localises the captions and
// pictures, loads the stored high score, coins, ownership and selection into the shell manager,
// wires the manager's widgets by exact object name, applies the stored music and sound switches,
// redraws both settings toggles and leaves every widget in its title-screen state. It runs once
// per load of "Game", which is how a restart returns to the title with fresh values. A widget
// name missing from the scene fails at the first step that uses it (the engine logs it).
#include <string_view>

#include "platform/audio/audio_clip.h"
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"

namespace velotrax {

class MainManager;

class GameScript : public vt::Behaviour {
public:
    GameScript();
    std::string_view typeName() const override { return "GameScript"; }

    // Played at game over; handed to the manager.
    vt::SharedClip EndSound;

    void onStarted() override;
    void DoLocalization();
    void CheckSound();

private:
    vt::Ref<MainManager> m_MainManager;
};

}  // namespace velotrax
