/*
 * Saves and restores the master volume around a popup, with silenced_ guarding against repeated
 * opens and stray closes.
 */
#include "content/PauseSilence.h"

#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"

namespace velotrax::content {

PauseSilence::PauseSilence() {
    expose("PopupOpen", &PauseSilence::PopupOpen);
    expose("PopupClose", &PauseSilence::PopupClose);
}

void PauseSilence::PopupOpen() {
    auto& audio = engine().module<vt::AudioSystem>();
    if (silenced_) return;  // a second press of pause keeps the first saved volume
    saved_ = audio.masterVolume();
    silenced_ = true;
    audio.setMasterVolume(0);
}

void PauseSilence::PopupClose() {
    if (!silenced_) return;
    silenced_ = false;
    auto& audio = engine().module<vt::AudioSystem>();
    // Only a volume still at 0 is restored: with 0.8 saved and 0.5 set meanwhile, 0.5 stays.
    if (audio.masterVolume() == 0) audio.setMasterVolume(saved_);
}

}  // namespace velotrax::content
