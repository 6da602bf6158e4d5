#pragma once
// Hands a riding environment's shell widgets to the shell manager when the scene starts, so the
// manager's score and coin labels work here as they do in the shell scene: it loads the stored
// high score and coin total into the manager, picks the bike chosen in the ride kit's bike
// selection, sets the share message for the device's language, applies the stored music and
// sound switches, shows the playing screen and sets the score to 0. The end of a run is the ride
// kit's own screen, so the shell's end-of-run widgets are optional here. The run is started by
// the tutorial card, not by the manager, so nothing here starts one.
//
// It must start before the run controller (which sets up the selected bike when it starts):
// the ride scene creates it first.
#include <string_view>

#include "platform/audio/audio_clip.h"
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"

namespace vt {
class AudioSource;
class Label;
}  // namespace vt

namespace velotrax {
class GamePlayController;
}

namespace velotrax::content {

class RideShellLink : public vt::Behaviour {
public:
    std::string_view typeName() const override { return "RideShellLink"; }

    // Designer values: the scene's widgets and sources. The end-of-run ones may stay empty.
    vt::Ref<vt::SceneObject> black;
    vt::Ref<vt::SceneObject> scoreObject;
    vt::Ref<vt::Label> scoreLabel;
    vt::Ref<vt::SceneObject> coinObject;
    vt::Ref<vt::SceneObject> coinText;
    vt::Ref<vt::SceneObject> endPopup;
    vt::Ref<vt::SceneObject> highscoreObject;
    vt::Ref<vt::SceneObject> bestscoreObject;
    vt::Ref<vt::SceneObject> endEffectObject;
    vt::Ref<vt::Label> endScoreLabel;
    vt::Ref<vt::Label> bestScoreLabel;
    vt::Ref<vt::AudioSource> musicSource;
    vt::Ref<vt::AudioSource> soundSource;
    vt::SharedClip endSound;
    vt::Ref<GamePlayController> controller;
    int vehicleCount = 6;  // selected indices past this are refused

    void onStarted() override;

private:
    void loadStoredValues();
    void applySoundSwitches();
};

}  // namespace velotrax::content
