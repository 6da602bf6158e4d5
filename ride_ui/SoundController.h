#pragma once
// The ride game's sound effects: one per scene, reached through Static (set when it starts,
// replaced by the next one that starts). Effects share a pair of sources: source 0 unless it is
// playing, then source 1, as one-shots that never cut anything off. Coin hits play on the
// controller's own source. Brake and slider sounds are silent hooks.
#include <string_view>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"

namespace velotrax {

class SoundController : public vt::Behaviour {
public:
    SoundController();
    std::string_view typeName() const override { return "SoundController"; }

    static inline vt::Ref<SoundController> Static;
    static void resetProcessState();

    // Designer values. An unset clip plays nothing.
    vt::SharedClip BIKECrashSound;
    vt::SharedClip clickSound;
    vt::SharedClip pickUpSound;
    vt::SharedClip coinHitSound;
    vt::SharedClip Slider;  // carried, played by nothing
    std::vector<vt::Ref<vt::AudioSource>> audioSources;  // the pair; element 0 preferred
    vt::Ref<vt::SceneObject> BgSoundsObj;                // the ride's background sounds

    void PlayBIKECrashSound();
    void PlayClickSound();
    void PlayPowerPickUp();
    void playCoinHit();
    void playBrakeSound();
    void PlaySlider();

    void onStarted() override;

private:
    void swithAudioSources(const vt::SharedClip& clip);
};

}  // namespace velotrax
