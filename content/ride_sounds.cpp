#include "content/ride_sounds.h"

#include <algorithm>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <string>
#include <utility>
#include <vector>

#include "platform/audio/synth.h"

namespace velotrax::content {
namespace {

using namespace vt::synth;

Wave note(Waveform shape, float hertz, float seconds, float amplitude, Envelope env) {
    return shaped(tone(shape, hertz, seconds, amplitude), env);
}

// Unheard (synth::LengthsOnly), a sound is only its length: the voices of a mix are measured, not
// added up sample by sample into a wave of silence.
vt::SharedClip mixedClip(std::string name, const std::vector<Wave>& voices) {
    if (!LengthsOnly::active() || voices.empty()) return toClip(std::move(name), mixed(voices));
    // As long as the longest voice at the first voice's rate, as the mix would be.
    std::size_t frames = 0;
    for (const Wave& w : voices)
        if (w.sampleRate == voices.front().sampleRate) frames = std::max(frames, w.samples.size());
    return vt::AudioClip::lengthOnly(std::move(name), frames, voices.front().sampleRate, 1);
}

// The voices moved into a list (a braced list would copy every sample).
std::vector<Wave> voicesOf(Wave a, Wave b) {
    std::vector<Wave> voices;
    voices.reserve(2);
    voices.push_back(std::move(a));
    voices.push_back(std::move(b));
    return voices;
}

// A short metallic crunch over a falling growl.
std::vector<Wave> crash() {
    Wave crunch = shaped(lowPassed(noise(0.8f, 7, 0.9f), 1800), {0.003f, 0.15f, 0.35f, 0.5f});
    Wave growl = shaped(glide(Waveform::Saw, 160, 35, 0.8f, 0.5f), {0.005f, 0.2f, 0.4f, 0.5f});
    return voicesOf(std::move(crunch), std::move(growl));
}

Wave click() { return note(Waveform::Square, 1400, 0.05f, 0.35f, {0.001f, 0.02f, 0.2f, 0.02f}); }

std::vector<Wave> pickUp() {
    Wave sweep = shaped(glide(Waveform::Triangle, 420, 1320, 0.32f, 0.6f), {0.01f, 0.1f, 0.7f, 0.12f});
    Wave sparkle = shaped(glide(Waveform::Sine, 840, 2640, 0.32f, 0.25f), {0.02f, 0.1f, 0.5f, 0.12f});
    return voicesOf(std::move(sweep), std::move(sparkle));
}

Wave coinHit() {
    const Envelope env{0.002f, 0.03f, 0.6f, 0.05f};
    return joined({note(Waveform::Square, 988, 0.06f, 0.3f, env), note(Waveform::Square, 1319, 0.13f, 0.3f, env)});
}

Wave slider() { return shaped(lowPassed(noise(0.25f, 11, 0.4f), 900), {0.08f, 0.05f, 0.6f, 0.1f}); }

// Eight bars of a bright driving loop at 128 beats a minute: bass on the beat, lead in eighths.
// Each note goes to `play` in order with its voice (0 bass, 1 lead) and its tone's arguments.
template <class Play>
void musicNotes(Play&& play) {
    const float beat = 60.0f / 128.0f;
    const float eighth = beat / 2;
    const float bassRoots[] = {110.0f, 110.0f, 87.31f, 98.0f, 110.0f, 110.0f, 130.81f, 98.0f};
    const float lead[] = {440, 523.25f, 659.25f, 523.25f, 587.33f, 659.25f, 783.99f, 659.25f};
    const Envelope bassEnv{0.005f, 0.08f, 0.6f, 0.08f};
    const Envelope leadEnv{0.005f, 0.05f, 0.5f, 0.05f};
    for (int bar = 0; bar < 8; ++bar) {
        for (int b = 0; b < 4; ++b) play(0, Waveform::Saw, bassRoots[bar], beat, 0.28f, bassEnv);
        for (int e = 0; e < 8; ++e) {
            const float pitch = lead[(e + bar * 3) % 8] * (bar % 4 == 3 ? 0.75f : 1.0f);
            play(1, Waveform::Square, pitch, eighth, 0.12f, leadEnv);
        }
    }
}

// Each voice is written straight into its own track and the lead is added onto the bass, so at most
// two tracks and a note are held at once (the loop is the longest sound by far).
Wave music() {
    Wave tracks[2];
    const float beat = 60.0f / 128.0f;
    tracks[0].samples.reserve(std::size_t(8 * 4 * (beat * float(tracks[0].sampleRate) + 1)));
    tracks[1].samples.reserve(tracks[0].samples.capacity());
    musicNotes([&](int voice, Waveform shape, float hertz, float seconds, float amplitude, const Envelope& env) {
        const Wave piece = note(shape, hertz, seconds, amplitude, env);
        tracks[voice].samples.insert(tracks[voice].samples.end(), piece.samples.begin(), piece.samples.end());
    });
    Wave out = lowPassed(std::move(tracks[0]), 900);
    Wave melody = lowPassed(std::move(tracks[1]), 3200);
    if (melody.samples.size() > out.samples.size()) out.samples.resize(melody.samples.size(), 0.0f);
    for (std::size_t i = 0; i < melody.samples.size(); ++i) out.samples[i] = std::clamp(out.samples[i] + melody.samples[i], -1.0f, 1.0f);
    return out;
}

// The loop unheard: as long as its longer voice, each voice the sum of its notes, and each
// different note measured once (the loop repeats a handful of them).
vt::SharedClip musicClip() {
    if (!LengthsOnly::active()) return toClip("music", music());
    struct Measured {
        Waveform shape;
        float hertz, seconds, amplitude;
        Envelope env;
        std::size_t frames;
    };
    std::vector<Measured> measured;
    std::size_t frames[2] = {0, 0};
    musicNotes([&](int voice, Waveform shape, float hertz, float seconds, float amplitude, const Envelope& env) {
        const auto same = [&](const Measured& m) {
            return m.shape == shape && m.hertz == hertz && m.seconds == seconds && m.amplitude == amplitude &&
                   m.env.attack == env.attack && m.env.decay == env.decay && m.env.sustain == env.sustain &&
                   m.env.release == env.release;
        };
        auto it = std::find_if(measured.begin(), measured.end(), same);
        if (it == measured.end())
            it = measured.insert(measured.end(), {shape, hertz, seconds, amplitude, env,
                                                  note(shape, hertz, seconds, amplitude, env).samples.size()});
        frames[voice] += it->frames;
    });
    return vt::AudioClip::lengthOnly("music", std::max(frames[0], frames[1]), kDefaultRate, 1);
}

// The road's bed: an engine drone with wind, made to loop without a seam (whole periods).
std::vector<Wave> background() {
    const float seconds = 4.0f;
    Wave drone = lowPassed(tone(Waveform::Saw, 55, seconds, 0.25f), 400);
    Wave wind = lowPassed(noise(seconds, 3, 0.2f), 600);
    return voicesOf(std::move(drone), std::move(wind));
}

Wave endOfRun() {
    const Envelope env{0.005f, 0.1f, 0.6f, 0.15f};
    return joined({note(Waveform::Triangle, 659.25f, 0.22f, 0.5f, env), note(Waveform::Triangle, 523.25f, 0.22f, 0.5f, env),
                   note(Waveform::Triangle, 392.0f, 0.22f, 0.5f, env), note(Waveform::Triangle, 261.63f, 0.5f, 0.5f, env)});
}

}  // namespace

RideSounds makeRideSounds() {
    RideSounds s;
    s.crash = mixedClip("crash", crash());
    s.click = toClip("click", click());
    s.pickUp = mixedClip("pickup", pickUp());
    s.coinHit = toClip("coin", coinHit());
    s.slider = toClip("slider", slider());
    s.music = musicClip();
    s.background = mixedClip("background", background());
    s.endOfRun = toClip("end of run", endOfRun());
    return s;
}

std::future<RideSounds> makeRideSoundsAside() {
    return std::async(std::launch::async, [] {
        RideSounds sounds = makeRideSounds();
#ifdef __GLIBC__
        // The thread's own allocator pool held every wave made on the way (many megabytes for
        // the music); nothing else allocates there, so it goes back to the system now.
        malloc_trim(0);
#endif
        return sounds;
    });
}

}  // namespace velotrax::content
