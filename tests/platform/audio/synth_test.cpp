// The synthesis kit and clips: lengths, ranges, determinism and the shapes content relies on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "audio_test_support.h"
#include "platform/audio/synth.h"

namespace vt::synth {
namespace {
using vt::testing::LogCapture;

// Gives 0 for an empty wave. A NaN sample is passed over, because std::max(p, NaN) compares false
// and returns p.
float peak(const Wave& w) {
    float p = 0;
    for (float s : w.samples) p = std::max(p, std::abs(s));
    return p;
}

// The sum is kept in double so that many small squares are not lost, and an empty wave returns 0
// instead of dividing by zero.
double rms(const Wave& w) {
    double sum = 0;
    for (float s : w.samples) sum += double(s) * s;
    return w.samples.empty() ? 0 : std::sqrt(sum / w.samples.size());
}

TEST(SynthTest, EveryGeneratorGivesTheRequestedLengthWithinRange) {
    // Both waves have the same rate because mixed and joined leave out a wave whose rate differs
    // from the first. Joined they last 0.08 + 0.3 + 0.08 = 0.46 s; mixed they last as long as
    // hiss, 0.3 s.
    const Wave beep = tone(Waveform::Square, 880, 0.08f, 1, 22050);
    const Wave hiss = noise(0.3f, 7, 1, 22050);
    struct Case {
        const char* name;
        Wave wave;
        double seconds;
    };
    const Case cases[] = {
        {"sine", tone(Waveform::Sine, 440, 0.25f), 0.25},
        {"square", tone(Waveform::Square, 97, 0.1f, 1), 0.1},
        {"saw", tone(Waveform::Saw, 55, 1.0f, 0.8f, 8000), 1.0},
        {"triangle", tone(Waveform::Triangle, 1234, 0.333f), 0.333},
        {"glide", glide(Waveform::Saw, 900, 60, 0.6f), 0.6},
        {"noise", noise(0.5f, 42), 0.5},
        {"shaped", shaped(tone(Waveform::Sine, 440, 0.4f), {0.05f, 0.1f, 0.5f, 0.2f}), 0.4},
        {"low-passed noise", lowPassed(noise(0.7f, 3), 300), 0.7},
        {"mixed, as long as the longest", mixed({beep, hiss, beep}), 0.3},
        {"joined", joined({beep, hiss, beep}), 0.46},
        {"scaled up, clipped", scaled(tone(Waveform::Sine, 200, 0.2f), 4), 0.2},
        {"a crash", shaped(mixed({lowPassed(noise(0.9f, 9), 900), glide(Waveform::Square, 120, 30, 0.9f, 0.6f)}),
                           {0.005f, 0.3f, 0.4f, 0.5f}),
         0.9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The length is rounded to the nearest sample: the joined case needs 0.46 * 22050 = 10143
        // samples.
        EXPECT_EQ(long(c.wave.samples.size()), std::lround(c.seconds * c.wave.sampleRate));
        // For the sine scaled by 4 this holds only if scaled clips its result to the -1 to 1
        // range.
        EXPECT_LE(peak(c.wave), 1.0f);
        // A generator returning zeros of the right length would pass the two checks above.
        EXPECT_GT(peak(c.wave), 0.2f) << "not silent";
        const SharedClip clip = toClip(c.name, c.wave);
        EXPECT_NEAR(clip->duration(), c.seconds, 1.0 / c.wave.sampleRate);
    }
    EXPECT_EQ(silence(0.25f, 1000).samples, std::vector<float>(250, 0.0f));
}

TEST(SynthTest, NoiseDependsOnlyOnItsSeed) {
    // Two calls with one seed must agree sample for sample, so no generator state may carry over
    // from one call to the next.
    EXPECT_EQ(noise(0.1f, 5).samples, noise(0.1f, 5).samples);
    EXPECT_NE(noise(0.1f, 5).samples, noise(0.1f, 6).samples);
}

TEST(SynthTest, EnvelopeRisesHoldsAndFallsToSilence) {
    const Wave flat = scaled(silence(1.0f, 1000), 0);
    Wave ones = flat;
    // With ones as input, the shaped wave is the envelope curve itself and can be read off
    // directly.
    std::fill(ones.samples.begin(), ones.samples.end(), 1.0f);
    // At 1000 Hz the attack covers samples 0 to 100, the decay 100 to 200 down to 0.5, and the
    // release the last 200 samples from 800. Sample 900 is therefore half of 0.5, which is 0.25.
    const Wave w = shaped(ones, {0.1f, 0.1f, 0.5f, 0.2f});
    EXPECT_FLOAT_EQ(w.samples[0], 0.0f);
    EXPECT_NEAR(w.samples[50], 0.5f, 0.02f) << "half-way up the attack";
    EXPECT_NEAR(w.samples[100], 1.0f, 0.02f) << "the peak";
    EXPECT_NEAR(w.samples[150], 0.75f, 0.02f) << "half-way down the decay";
    EXPECT_NEAR(w.samples[500], 0.5f, 1e-6f) << "sustain";
    EXPECT_NEAR(w.samples[900], 0.25f, 0.02f) << "half-way through the release";
    EXPECT_EQ(w.samples.back(), 0.0f) << "ends on silence, no click";

    // Phases longer than the wave shrink to fit instead of cutting the release off.
    const Wave shortOne = shaped(Wave{1000, std::vector<float>(100, 1.0f)}, {0.2f, 0.0f, 1.0f, 0.2f});
    // Attack and release ask for 0.4 s of a 0.1 s wave. Shrunk to a quarter they take 50 samples
    // each, which puts the peak at sample 50.
    EXPECT_NEAR(shortOne.samples[50], 1.0f, 0.03f);
    EXPECT_EQ(shortOne.samples.back(), 0.0f);
}

TEST(SynthTest, LowPassKeepsLowsAndCutsHighs) {
    const Wave low = tone(Waveform::Sine, 50, 0.5f);
    const Wave high = tone(Waveform::Sine, 8000, 0.5f);
    // Loudness is compared over the whole wave with rms, since a single peak at the start could
    // hide what the filter does to the rest.
    EXPECT_GT(rms(lowPassed(low, 300)), 0.9 * rms(low));
    EXPECT_LT(rms(lowPassed(high, 300)), 0.1 * rms(high));
}

TEST(SynthTest, BadRequestsAreLoggedAndGiveEmptyOrUnchangedWaves) {
    // The capture has to exist before the calls below, as the messages are looked up only at the
    // end.
    LogCapture log;
    EXPECT_TRUE(tone(Waveform::Sine, 440, -1).samples.empty());
    // NaN makes ordered comparisons false, so a plain "less than zero" test would let it through.
    EXPECT_TRUE(noise(std::nanf(""), 1).samples.empty());
    EXPECT_TRUE(silence(1, 0).samples.empty());
    EXPECT_EQ(peak(tone(Waveform::Sine, -5, 0.1f)), 0.0f) << "an impossible pitch is silence";
    const Wave a = tone(Waveform::Sine, 440, 0.1f, 1, 1000);
    const Wave b = tone(Waveform::Sine, 440, 0.2f, 1, 2000);
    // The first wave sets the rate. Wave a has 100 samples and b 400, so a mix that accepted b
    // would also be longer than a.
    EXPECT_EQ(joined({a, b}).samples, a.samples) << "a wave at another rate is left out";
    EXPECT_EQ(mixed({a, b}).samples.size(), a.samples.size());
    // A cut-off of 0 is refused, and the input comes back unfiltered rather than silenced.
    EXPECT_EQ(lowPassed(a, 0).samples, a.samples);
    EXPECT_TRUE(log.saw("is not a length"));
    EXPECT_TRUE(log.saw("does not match"));
    EXPECT_TRUE(log.saw("cut-off"));
}

TEST(AudioClipTest, DamagedPcmGivesAnEmptyClipOrRepairedSamples) {
    LogCapture log;
    struct Case {
        const char* name;
        SharedClip clip;
        std::size_t frames;
        // Text expected in the log, or null when nothing is checked. All clips are built before
        // the loop, so the log already holds the messages of every case and each text must be
        // specific to its own.
        const char* logged;
    };
    const Case cases[] = {
        {"good stereo", AudioClip::fromInt16("s", {1, 2, 3, 4}, 8000, 2), 2, nullptr},
        {"rate zero", AudioClip::fromFloat("r", {0.1f}, 0, 1), 0, "sample rate 0"},
        {"five channels", AudioClip::fromInt16("c", {1, 2, 3, 4, 5}, 8000, 5), 0, "5 channels"},
        {"half a frame", AudioClip::fromFloat("h", {0.1f, 0.2f, 0.3f}, 8000, 2), 0, "whole number"},
        {"not numbers", AudioClip::fromFloat("n", {std::nanf(""), 3.0f}, 8000, 1), 2, "fixed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Bad input still yields a clip object, with zero frames, so callers get something they
        // can query.
        ASSERT_NE(c.clip, nullptr);
        EXPECT_EQ(c.clip->frames(), c.frames);
        if (c.logged) {
            EXPECT_TRUE(log.saw(c.logged));
        }
    }
    const AudioClip& repaired = *cases[4].clip;
    // Repair keeps the frame count: the NaN becomes 0 and 3.0 is clipped to 1.
    EXPECT_EQ(repaired.sample(0, 0), 0.0f);
    EXPECT_EQ(repaired.sample(1, 1), 1.0f) << "mono answers both channels";
    EXPECT_DOUBLE_EQ(cases[0].clip->duration(), 2.0 / 8000);
}

TEST(SynthTest, ClipsHoldSixteenBitSamplesWithinHalfAStep) {
    Wave w{8000, {0.0f, 0.5f, -0.25f, 1.0f, -1.0f, 1e-5f, std::nanf(""), 3.0f}};
    const SharedClip clip = toClip("rounded", w);
    ASSERT_EQ(clip->frames(), w.samples.size());
    EXPECT_TRUE(clip->isInt16());
    // One step is 1/32768, about 3e-5, so 1e-5 is less than half a step and rounds to 0. NaN
    // becomes 0 and 3.0 is clipped to 1.
    const float expected[] = {0.0f, 0.5f, -0.25f, 1.0f, -1.0f, 0.0f, 0.0f, 1.0f};
    for (std::size_t i = 0; i < w.samples.size(); ++i) {
        SCOPED_TRACE(i);
        // The tolerance is a whole step because the largest 16-bit value, 32767, lies one step
        // below 1.0.
        EXPECT_NEAR(clip->sample(i, 0), expected[i], 1.0 / 32768);
    }
    EXPECT_EQ(clip->sampleRate(), 8000);
}

}  // namespace
}  // namespace vt::synth
