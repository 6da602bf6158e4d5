#include "ride_ui/SoundController.h"

namespace velotrax {

SoundController::SoundController() {
    expose("PlayBIKECrashSound", &SoundController::PlayBIKECrashSound);
    expose("PlayClickSound", &SoundController::PlayClickSound);
    expose("PlayPowerPickUp", &SoundController::PlayPowerPickUp);
    expose("playCoinHit", &SoundController::playCoinHit);
    expose("playBrakeSound", &SoundController::playBrakeSound);
    expose("PlaySlider", &SoundController::PlaySlider);
}

void SoundController::resetProcessState() { Static.reset(); }

void SoundController::onStarted() { Static = this; }

void SoundController::PlayBIKECrashSound() { swithAudioSources(BIKECrashSound); }
void SoundController::PlayClickSound() { swithAudioSources(clickSound); }
void SoundController::PlayPowerPickUp() { swithAudioSources(pickUpSound); }

void SoundController::playCoinHit() {
    if (!coinHitSound) return;
    // Its own source, so coin bursts never take the pair away from the other effects.
    vt::Ref<vt::AudioSource>(object().get<vt::AudioSource>())->playOneShot(coinHitSound, 1.0f);
}

// Deliberately silent: callers keep their hooks so a sound can be given later.
void SoundController::playBrakeSound() {}
void SoundController::PlaySlider() {}

void SoundController::swithAudioSources(const vt::SharedClip& clip) {
    if (!clip) return;
    // The second source only while the first is busy; nothing waits and nothing is cut off.
    vt::AudioSource& source = audioSources.at(0)->isPlaying() ? *audioSources.at(1) : *audioSources.at(0);
    source.playOneShot(clip, 1.0f);
}

}  // namespace velotrax
