#pragma once
// A small synthesis kit so content can make its sounds in code: tones, glides, seeded noise, an
// attack/decay/sustain/release envelope, mixing, joining and a one-pole low-pass. Every result is
// mono, lasts exactly the requested time (rounded to whole samples) and stays within [-1, 1].
// Nothing here reads a clock or an unseeded random source: the same call gives the same samples.
//
// Bad arguments (a negative or non-finite length, a rate <= 0, waves of different rates) are
// logged and give an empty or unchanged wave rather than a crash.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace vt::synth {

inline constexpr int kDefaultRate = 44100;

enum class Waveform { Sine, Square, Saw, Triangle };

struct Wave {
    int sampleRate = kDefaultRate;
    std::vector<float> samples;
    double seconds() const { return sampleRate > 0 ? double(samples.size()) / sampleRate : 0.0; }
};

struct Envelope {
    float attack = 0.01f;  // seconds from 0 to full
    float decay = 0.05f;   // seconds from full down to the sustain level
    float sustain = 0.7f;  // level held until the release, 0..1
    float release = 0.1f;  // seconds from the sustain level to 0, ending with the wave
};

Wave silence(float seconds, int sampleRate = kDefaultRate);
Wave tone(Waveform shape, float hertz, float seconds, float amplitude = 1, int sampleRate = kDefaultRate);
// A tone whose pitch glides linearly from one frequency to another.
Wave glide(Waveform shape, float fromHertz, float toHertz, float seconds, float amplitude = 1,
           int sampleRate = kDefaultRate);
// White noise from its own seeded generator.
Wave noise(float seconds, uint64_t seed, float amplitude = 1, int sampleRate = kDefaultRate);

// The wave shaped by the envelope; phases that do not fit the wave's length shrink in proportion.
Wave shaped(Wave wave, const Envelope& envelope);
// The wave scaled by a gain (clipped to [-1, 1]).
Wave scaled(Wave wave, float gain);
// One-pole low-pass at the cut-off frequency.
Wave lowPassed(Wave wave, float cutoffHertz);
// The sum of the waves, as long as the longest, clipped to [-1, 1].
Wave mixed(const std::vector<Wave>& waves);
// The waves one after another (a list of notes makes a tune).
Wave joined(const std::vector<Wave>& waves);

// Kept as 16-bit samples: half a float clip's memory, and its rounding lies far below hearing.
// Inside a LengthsOnly scope: a clip of the wave's length without samples.
SharedClip toClip(std::string name, const Wave& wave);

// While one lives (on this thread), sounds are made for their lengths alone, for runs that play
// nothing: every wave comes out silent but exactly as long (and logs the same complaints) as it
// would otherwise, the shaping and filtering are skipped, and clips hold no samples.
class LengthsOnly {
public:
    LengthsOnly();
    ~LengthsOnly();
    LengthsOnly(const LengthsOnly&) = delete;
    LengthsOnly& operator=(const LengthsOnly&) = delete;
    static bool active();

private:
    bool outer_;
};

}  // namespace vt::synth
