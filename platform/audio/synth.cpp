/*
 * Computes mono waves sample by sample and passes them by value, so generators, filters and
 * combiners chain until toClip turns the result into a shared clip. A per-thread flag switches to
 * lengths alone: generators still check arguments and size their waves but leave the samples at
 * zero, and the shaping, scaling and filtering loops are skipped. Mixing and joining run as usual,
 * because the length of their result depends on it.
 */
#include "platform/audio/synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/core/log.h"
#include "platform/core/random.h"

namespace vt::synth {
namespace {

// One flag per thread, so a LengthsOnly scope does not silence waves being made on another thread.
thread_local bool t_lengthsOnly = false;

// Samples for a length, or -1 (and a log line) when the request is unusable.
long sampleCount(const char* what, float seconds, int sampleRate) {
    if (sampleRate <= 0) {
        logError("synth ", what, ": sample rate ", sampleRate, " is not positive; empty wave");
        return -1;
    }
    if (!std::isfinite(seconds) || seconds < 0) {
        logError("synth ", what, ": length ", seconds, " s is not a length; empty wave");
        return -1;
    }
    // Rounds to the nearest sample: 0.1 s at 44100 Hz gives 4410. A length under half a sample
    // gives 0, which is a valid empty wave and not the -1 of an error.
    return std::lround(double(seconds) * sampleRate);
}

float clampUnit(float v) { return std::clamp(v, -1.0f, 1.0f); }

// One period of the shape at phase in [0, 1).
float shapeAt(Waveform shape, double phase) {
    switch (shape) {
        case Waveform::Sine: return float(std::sin(2 * std::numbers::pi * phase));
        case Waveform::Square: return phase < 0.5 ? 1.0f : -1.0f;
        case Waveform::Saw: return float(2 * phase - 1);
        // Rises from -1 at phase 0 to 1 at phase 0.5, then falls back, crossing 0 at 0.25 and
        // 0.75.
        case Waveform::Triangle: return float(phase < 0.5 ? 4 * phase - 1 : 3 - 4 * phase);
    }
    return 0;
}

Wave oscillate(const char* what, Waveform shape, float from, float to, float seconds, float amplitude, int rate) {
    // A bad rate is replaced in the wave, so its sampleRate stays positive for later divisions,
    // while sampleCount still sees and logs the original value.
    Wave w{rate > 0 ? rate : kDefaultRate, {}};
    const long n = sampleCount(what, seconds, rate);
    if (n < 0) return w;
    if (!std::isfinite(from) || !std::isfinite(to) || from < 0 || to < 0) {
        logError("synth ", what, ": frequency ", from, " -> ", to, " Hz is not usable; silence");
        from = to = 0;
    }
    const float gain = std::isfinite(amplitude) ? std::clamp(amplitude, 0.0f, 1.0f) : 0.0f;
    w.samples.resize(std::size_t(n));
    if (t_lengthsOnly) return w;
    double phase = 0;
    for (long i = 0; i < n; ++i) {
        w.samples[i] = gain * shapeAt(shape, phase);
        // Dividing by n - 1 puts the last sample exactly on the target: 200 to 400 Hz over five
        // samples runs 200, 250, 300, 350, 400. A single sample would divide by zero, so it takes
        // the start frequency.
        const double hz = n > 1 ? from + (to - from) * double(i) / double(n - 1) : from;
        // Phase is accumulated rather than computed from the sample index, so a changing pitch
        // causes no jumps. Dropping the whole part keeps it in the [0, 1) range that shapeAt
        // needs.
        phase += hz / rate;
        phase -= std::floor(phase);
    }
    return w;
}

bool sameRate(const char* what, const Wave& a, const Wave& b) {
    if (a.sampleRate == b.sampleRate) return true;
    logError("synth ", what, ": a wave at ", b.sampleRate, " Hz does not match ", a.sampleRate, " Hz; it is left out");
    return false;
}

}  // namespace

Wave silence(float seconds, int sampleRate) {
    Wave w{sampleRate > 0 ? sampleRate : kDefaultRate, {}};
    const long n = sampleCount("silence", seconds, sampleRate);
    if (n > 0) w.samples.assign(std::size_t(n), 0.0f);
    return w;
}

Wave tone(Waveform shape, float hertz, float seconds, float amplitude, int sampleRate) {
    return oscillate("tone", shape, hertz, hertz, seconds, amplitude, sampleRate);
}

Wave glide(Waveform shape, float fromHertz, float toHertz, float seconds, float amplitude, int sampleRate) {
    return oscillate("glide", shape, fromHertz, toHertz, seconds, amplitude, sampleRate);
}

Wave noise(float seconds, uint64_t seed, float amplitude, int sampleRate) {
    Wave w{sampleRate > 0 ? sampleRate : kDefaultRate, {}};
    const long n = sampleCount("noise", seconds, sampleRate);
    if (n < 0) return w;
    const float gain = std::isfinite(amplitude) ? std::clamp(amplitude, 0.0f, 1.0f) : 0.0f;
    Random random(seed);
    w.samples.resize(std::size_t(n));
    if (t_lengthsOnly) return w;
    for (float& s : w.samples) s = gain * random.range(-1.0f, 1.0f);
    return w;
}

Wave shaped(Wave wave, const Envelope& e) {
    if (t_lengthsOnly) return wave;
    const double total = wave.seconds();
    auto phase = [](float v) { return std::isfinite(v) ? std::max(0.0, double(v)) : 0.0; };
    double a = phase(e.attack), d = phase(e.decay), r = phase(e.release);
    const float sustain = std::isfinite(e.sustain) ? std::clamp(e.sustain, 0.0f, 1.0f) : 0.0f;
    // Phases of 0.2 s each on a 0.3 s wave sum to 0.6 s, so k is 0.5 and each shrinks to 0.1 s.
    if (a + d + r > total && a + d + r > 0) {
        const double k = total / (a + d + r);
        a *= k, d *= k, r *= k;
    }
    // The release ends on the last sample itself, so a shaped sound never ends on a click.
    const double dt = 1.0 / wave.sampleRate;
    const double end = wave.samples.empty() ? 0 : double(wave.samples.size() - 1) * dt;
    const double releaseStart = end - r;
    for (std::size_t i = 0; i < wave.samples.size(); ++i) {
        const double t = double(i) * dt;
        double level;
        // The strict comparisons also guard the divisions: with a zero attack or decay its branch
        // is never entered.
        if (t < a) level = t / a;
        else if (t < a + d) level = 1 - (1 - sustain) * (t - a) / d;
        else level = sustain;
        // The release counts back from the last sample and can overlap the attack or decay by a
        // sample when the phases fill the wave. Taking the lower level keeps the fade from jumping
        // up.
        if (t >= releaseStart && r > 0) level = std::min(level, sustain * (end - t) / r);
        wave.samples[i] *= float(std::clamp(level, 0.0, 1.0));
    }
    return wave;
}

Wave scaled(Wave wave, float gain) {
    if (!std::isfinite(gain)) {
        logError("synth scaled: gain ", gain, " is not a number; wave unchanged");
        return wave;
    }
    if (t_lengthsOnly) return wave;
    for (float& s : wave.samples) s = clampUnit(s * gain);
    return wave;
}

Wave lowPassed(Wave wave, float cutoffHertz) {
    if (!std::isfinite(cutoffHertz) || cutoffHertz <= 0) {
        logError("synth lowPassed: cut-off ", cutoffHertz, " Hz is not usable; wave unchanged");
        return wave;
    }
    if (t_lengthsOnly) return wave;
    // A convex blend of the input and the last output, so the result never leaves [-1, 1].
    const double rc = 1.0 / (2 * std::numbers::pi * cutoffHertz);
    const double dt = 1.0 / wave.sampleRate;
    // A 1000 Hz cut-off at 44100 Hz gives an alpha of about 0.125, so each output moves an eighth
    // of the way towards its input. A higher cut-off brings alpha nearer 1 and filters less.
    const float alpha = float(dt / (rc + dt));
    float last = 0;
    for (float& s : wave.samples) s = last = last + alpha * (s - last);
    return wave;
}

Wave mixed(const std::vector<Wave>& waves) {
    Wave out;
    if (waves.empty()) return out;
    // The first wave sets the rate; later waves that differ are skipped, not resampled.
    out.sampleRate = waves.front().sampleRate;
    for (const Wave& w : waves)
        if (sameRate("mixed", out, w)) {
            if (w.samples.size() > out.samples.size()) out.samples.resize(w.samples.size(), 0.0f);
            for (std::size_t i = 0; i < w.samples.size(); ++i) out.samples[i] += w.samples[i];
        }
    // Clipping waits for the full sum, so overshoots can cancel: 0.8 + 0.8 - 0.8 stays 0.8, where
    // clipping at each step would give 0.2.
    for (float& s : out.samples) s = clampUnit(s);
    return out;
}

Wave joined(const std::vector<Wave>& waves) {
    Wave out;
    if (waves.empty()) return out;
    out.sampleRate = waves.front().sampleRate;
    std::size_t total = 0;
    // Counts mismatched waves too, so the reservation is an upper bound.
    for (const Wave& w : waves) total += w.samples.size();
    out.samples.reserve(total);
    for (const Wave& w : waves)
        if (sameRate("joined", out, w)) out.samples.insert(out.samples.end(), w.samples.begin(), w.samples.end());
    return out;
}

SharedClip toClip(std::string name, const Wave& wave) {
    if (t_lengthsOnly) return AudioClip::lengthOnly(std::move(name), wave.samples.size(), wave.sampleRate, 1);
    std::vector<int16_t> pcm(wave.samples.size());
    for (std::size_t i = 0; i < pcm.size(); ++i) {
        // Wave samples are publicly writable, so they are checked again here. NaN would pass
        // through the clamp and has no meaningful integer rounding.
        const float s = std::isfinite(wave.samples[i]) ? clampUnit(wave.samples[i]) : 0.0f;
        // Scaling by 32767 keeps 1 within int16_t, whose maximum is 32767; -1 becomes -32767.
        pcm[i] = int16_t(std::lround(s * 32767.0f));
    }
    return AudioClip::fromInt16(std::move(name), std::move(pcm), wave.sampleRate, 1);
}

// Saving the previous flag lets scopes nest: an inner one restores true and the outermost false.
// They must end in reverse order, on the thread that made them.
LengthsOnly::LengthsOnly() : outer_(t_lengthsOnly) { t_lengthsOnly = true; }
LengthsOnly::~LengthsOnly() { t_lengthsOnly = outer_; }
bool LengthsOnly::active() { return t_lengthsOnly; }

}  // namespace vt::synth
