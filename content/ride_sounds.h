#pragma once
// The ride's sounds, synthesised in code: the same samples on every run.
#include "platform/audio/audio_clip.h"

namespace velotrax::content {

struct RideSounds {
    vt::SharedClip crash, click, pickUp, coinHit, slider, music, background, endOfRun;
};

RideSounds makeRideSounds();

}  // namespace velotrax::content
