#pragma once
// The ride's sounds, synthesised in code: the same samples on every run.
#include <future>

#include "platform/audio/audio_clip.h"

namespace velotrax::content {

struct RideSounds {
    vt::SharedClip crash, click, pickUp, coinHit, slider, music, background, endOfRun;
};

RideSounds makeRideSounds();

// The same sounds made on a thread of their own, so a window can make them while its logo shows.
// The synthesis reads no shared state, so the samples are the same as makeRideSounds()'s.
std::future<RideSounds> makeRideSoundsAside();

}  // namespace velotrax::content
