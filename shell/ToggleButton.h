#pragma once
// A settings switch's knob (music when type is 0, sound otherwise). Its on/off state lives in the
// knob's position: local x exactly 19 is on, anything else off. A click flips it, swaps the knob's
// and background's sprites, sets the manager's flag and audio source volume and stores the switch
// ("MUSIC"/"SOUND" = 1 or 0). UpdateButton redraws it from the manager's flag; the shell scene's
// script calls it by name after applying the stored switches.
#include <string>
#include <string_view>

#include "platform/core/behaviour.h"
#include "platform/core/handle.h"

namespace velotrax {

class MainManager;

class ToggleButton : public vt::Behaviour {
public:
    ToggleButton();
    std::string_view typeName() const override { return "ToggleButton"; }

    vt::Ref<vt::SceneObject> toggleBg;
    int type = 0;

    void onStarted() override;
    void UpdateButton();
    void ToggleMove();
    void MusicOn();
    void MusicOff();
    void SoundOn();
    void SoundOff();

private:
    void draw(bool on);

    std::string ext;
    vt::Ref<MainManager> m_MainManager;
};

}  // namespace velotrax
