// The model's mixer: what reaches an output, at what level, and for how long.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "allocation_counter.h"
#include "audio_test_support.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/synth.h"
#include "platform/core/engine.h"

namespace vt {
namespace {
using namespace vt::testing;

// Keeps every sample it is given.
class RecordingOutput final : public AudioOutput {
public:
    // The samples go into a vector the test owns, so they can still be read after setOutput has
    // taken the output object itself.
    RecordingOutput(int rate, int channels, std::vector<float>& into) : rate_(rate), channels_(channels), into_(into) {}
    int sampleRate() const override { return rate_; }
    int channels() const override { return channels_; }
    void submit(const float* samples, std::size_t frames) override {
        // Samples are interleaved, so the float count is frames times channels: 100 stereo frames
        // append 200 floats.
        into_.insert(into_.end(), samples, samples + frames * channels_);
    }

private:
    int rate_, channels_;
    std::vector<float>& into_;
};

// Tests either pull samples straight from mixInto or call listen and let engine steps push them
// into heard. The engine has to stay the first member, because audio and source are references
// obtained from it during initialisation.
struct MixerTest : ::testing::Test {
    Engine engine;
    AudioSystem& audio = engine.module<AudioSystem>();
    std::vector<float> heard;
    AudioSource& source = engine.createObject("Speaker").add<AudioSource>();

    void listen(int rate = 6000, int channels = 2) {
        audio.setOutput(std::make_unique<RecordingOutput>(rate, channels, heard));
    }
    // One step is a sixtieth of a second, so frames(60) is one second of real time.
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.step(kFrame);
    }
};

TEST_F(MixerTest, LevelsMultiplyMasterSourceAndOneShotScale) {
    struct Case {
        const char* name;
        float master, volume, scale;
        bool mute;
        // Works out as master * volume * (0.5 + 0.25 * scale), or 0 when muted. With scale 0.5
        // that is 0.5 + 0.125 = 0.625; in the clamped case 7, 3 and 9 each count as 1, giving
        // 0.75.
        float expected;  // a 0.5 clip and a 0.25 one-shot
    };
    const Case cases[] = {
        {"all full", 1, 1, 1, false, 0.75f},
        {"master halves everything", 0.5f, 1, 1, false, 0.375f},
        {"master silenced for an advert", 0, 1, 1, false, 0},
        {"source volume", 1, 0.5f, 1, false, 0.375f},
        {"one-shot scale only touches the one-shot", 1, 1, 0.5f, false, 0.625f},
        {"muted source", 1, 1, 1, true, 0},
        {"out-of-range values are clamped", 7, 3, 9, false, 0.75f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The two-second voices of the previous case would still be sounding and would add to this
        // sum, so stop has to end the one-shot as well as the clip.
        source.stop();
        source.setClip(constantClip(2, 0.5f));
        source.setVolume(c.volume);
        source.setMute(c.mute);
        audio.setMasterVolume(c.master);
        source.play();
        source.playOneShot(constantClip(2, 0.25f), c.scale);
        // 32 stereo frames fill the 64 floats. Mixing at 1000 Hz, the clips' own rate, keeps
        // resampling out of the arithmetic.
        float out[64];
        audio.mixInto(out, 32, 1000, 2);
        for (float v : out) ASSERT_FLOAT_EQ(v, c.expected);
    }
}

// The player's music and effects levels sit behind the switches: a source the switch turned to 0
// stays silent at any level, and a level scales only its own channel, one-shots included.
TEST_F(MixerTest, ChannelLevelsScaleTheirOwnSourcesAndNeverWakeASilencedOne) {
    // The fixture's source is left on its default channel, which this test expects to follow the
    // Effects level.
    AudioSource& music = engine.createObject("Music").add<AudioSource>();
    music.setChannel(AudioChannel::Music);
    struct Case {
        const char* name;
        float musicLevel, effectsLevel;
        float musicVolume, effectsVolume;  // what the switches set
        // Each channel contributes clip * level * volume: effects at a fifth give 0.5 + 0.25 * 0.2
        // = 0.55. In the last case 4 becomes 1 and -2 becomes 0, so only the music's 0.5 is left.
        float expected;                    // a 0.5 music clip, a 0.25 effect one-shot
    };
    const Case cases[] = {
        {"both full", 1, 1, 1, 1, 0.75f},
        {"music at half", 0.5f, 1, 1, 1, 0.5f},
        {"effects at a fifth", 1, 0.2f, 1, 1, 0.55f},
        {"music switched off stays silent at full level", 1, 1, 0, 1, 0.25f},
        {"effects switched off stays silent at full level", 1, 1, 1, 0, 0.5f},
        {"both levels at zero", 0, 0, 1, 1, 0},
        {"levels out of range are clamped", 4, -2, 1, 1, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        music.stop();
        source.stop();
        audio.setChannelLevel(AudioChannel::Music, c.musicLevel);
        audio.setChannelLevel(AudioChannel::Effects, c.effectsLevel);
        music.setVolume(c.musicVolume);
        source.setVolume(c.effectsVolume);
        music.setClip(constantClip(2, 0.5f));
        music.play();
        source.playOneShot(constantClip(2, 0.25f));
        float out[16];
        audio.mixInto(out, 8, 1000, 2);
        for (float v : out) ASSERT_FLOAT_EQ(v, c.expected);
    }
    // A distinctive level is set first, so that keeping it can be told apart from falling back to
    // 0 or 1 when the NaN arrives.
    audio.setChannelLevel(AudioChannel::Music, 0.3f);
    audio.setChannelLevel(AudioChannel::Music, std::nanf(""));
    EXPECT_FLOAT_EQ(audio.channelLevel(AudioChannel::Music), 0.3f) << "not a number is refused";
}

TEST_F(MixerTest, TheOutputGetsExactlyTheRealTimeThatPassed) {
    listen(22050, 2);  // 367.5 output frames per game frame
    engine.time().timeScale = 0;  // a paused game still sounds
    source.setClip(constantClip(0.5f, 0.5f, 22050));
    source.play();
    frames(60);
    // Dropping the half frame at each step would give 367 * 60 = 22020 frames, 30 short of a
    // second.
    ASSERT_EQ(heard.size(), 22050u * 2) << "fractions of a frame carry over; one second is 22050 frames";
    // This counts floats, not frames: half a second is 11025 stereo frames, or 22050 non-zero
    // values. The tolerance of 4 allows two frames at the clip's end.
    const auto nonSilent = std::count_if(heard.begin(), heard.end(), [](float v) { return v != 0; });
    EXPECT_NEAR(double(nonSilent), 22050.0, 4) << "the half-second clip fills half of it";
    EXPECT_FLOAT_EQ(heard.front(), 0.5f);
    EXPECT_FLOAT_EQ(heard.back(), 0.0f);
}

TEST_F(MixerTest, ChannelsAndRatesAreAdapted) {
    struct Case {
        const char* name;
        SharedClip clip;
        int outputChannels;
        // Folding to mono averages the sides, (0.2 - 0.4) / 2 = -0.1, and a 16-bit value is
        // divided by 32768, so 16384 reads as 0.5.
        std::vector<float> firstFrame;
    };
    const Case cases[] = {
        {"mono clip to both sides", constantClip(1, 0.5f, 1000, 1), 2, {0.5f, 0.5f}},
        {"stereo clip keeps its sides", AudioClip::fromFloat("lr", {0.2f, -0.4f, 0.2f, -0.4f}, 2, 2), 2, {0.2f, -0.4f}},
        {"stereo clip folded to mono", AudioClip::fromFloat("lr", {0.2f, -0.4f, 0.2f, -0.4f}, 2, 2), 1, {-0.1f}},
        {"16-bit clip", AudioClip::fromInt16("pcm", {16384, 16384}, 1000, 1), 2, {0.5f, 0.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        source.setClip(c.clip);
        source.play();
        std::vector<float> out(c.firstFrame.size());
        // Only the frame at position zero is mixed, so the different clip rates cannot influence
        // the value and the channel mapping is tested alone.
        audio.mixInto(out.data(), 1, 48000, c.outputChannels);
        for (std::size_t i = 0; i < out.size(); ++i) EXPECT_FLOAT_EQ(out[i], c.firstFrame[i]);
    }

    // A ramp at 1 kHz read at 4 kHz lands between its samples.
    source.setClip(AudioClip::fromFloat("ramp", {0.0f, 0.4f, 0.8f}, 1000, 1));
    source.play();
    float out[6];
    audio.mixInto(out, 6, 4000, 1);
    // Each output frame moves a quarter of a clip sample. Frame 1 is a quarter of the way from 0
    // to 0.4, which is 0.1; frame 5 is at position 1.25, so 0.4 + 0.25 * 0.4 = 0.5.
    const float expected[6] = {0.0f, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f};
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(out[i], expected[i], 1e-6) << i;
}

TEST_F(MixerTest, SumsAreClippedLoopsWrapAndMixingDoesNotMoveVoices) {
    source.setClip(constantClip(0.003f, 0.9f, 1000));  // three samples, looping
    source.setLoop(true);
    source.play();
    source.playOneShot(constantClip(1, 0.9f));
    float a[40], b[40];
    audio.mixInto(a, 20, 1000, 2);
    audio.mixInto(b, 20, 1000, 2);
    // Twenty frames pass the three-sample loop's end six times. The one-shot alone gives 0.9, so a
    // gap at a wrap would show as 0.9 instead of 1.
    for (int i = 0; i < 40; ++i) {
        ASSERT_EQ(a[i], 1.0f) << "1.8 is clipped; the loop never leaves a gap, at " << i;
        ASSERT_EQ(a[i], b[i]);
    }
}

TEST_F(MixerTest, SteadyFramesAllocateNothing) {
    listen(48000, 2);
    const SharedClip hit = synth::toClip("hit", synth::tone(synth::Waveform::Square, 880, 0.1f));
    source.setClip(synth::toClip("loop", synth::tone(synth::Waveform::Saw, 110, 0.5f)));
    source.setLoop(true);
    source.play();
    // Whatever the first frames allocate happens before counting starts.
    frames(3);
    // Sixty frames at 48 kHz stereo add 96000 floats; twice that is reserved, so the recorder
    // cannot reallocate while counting.
    heard.reserve(heard.size() + 48000 * 2 * 2);  // the recorder's own storage is not the model's
    startCountingAllocations();
    for (int i = 0; i < 60; ++i) {
        source.playOneShot(hit);
        // Calling endFrame directly keeps the rest of an engine step out of the count.
        audio.endFrame(engine);
    }
    EXPECT_EQ(stopCountingAllocations(), 0);
    // The loop and at least one one-shot must be playing, otherwise a count of zero would prove
    // little.
    EXPECT_GT(audio.voiceCount(), 1u);
}

TEST_F(MixerTest, AnOutputThatCannotBeFedIsRefused) {
    LogCapture log;
    // At a sample rate of 0 no number of frames matches the time passed, so setOutput has to turn
    // the output down and log it.
    audio.setOutput(std::make_unique<RecordingOutput>(0, 2, heard));
    EXPECT_TRUE(log.saw("cannot be fed"));
    EXPECT_FALSE(audio.output().wantsSamples()) << "the null output stands in";
    source.setClip(constantClip(1));
    source.play();
    frames(3);
    EXPECT_TRUE(heard.empty());
    // The position follows engine time rather than samples delivered: three steps make 0.05 s with
    // nobody listening.
    EXPECT_NEAR(source.clipTime(), 3 * kFrame, 1e-6) << "the clock still runs";
}

}  // namespace
}  // namespace vt
