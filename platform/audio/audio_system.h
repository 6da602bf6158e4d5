#pragma once
// The audio model: every audio source, the master volume, the one-shot voices and the sound clock.
//
// Each frame, at the end, the model mixes the next stretch of sound (the frame's real time, in
// whole output frames; the remainder carries over so no time is lost) from the voices' current
// positions, hands it to the output, then moves every voice on by the frame's real time. Game
// time plays no part: a time scale of 0 freezes the game, not the sound. Headless, the null
// output stands in and nothing is mixed, but the clock and voices move exactly the same.
//
// The master volume (0..1) scales the whole mix; each channel's level (0..1, the player's music
// and effects levels) scales the sources of that channel on top of their own volume, so a source
// at volume 0 stays silent at any level. Voice lists are reserved up front, so steady
// frames allocate nothing; at most kMaxOneShots one-shots sound at once (the oldest gives way).
#include <cstddef>
#include <memory>
#include <vector>

#include "platform/audio/audio_channel.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_output.h"
#include "platform/core/engine.h"

namespace vt {

class AudioSource;

class AudioSystem final : public EngineModule {
public:
    static constexpr std::size_t kMaxOneShots = 256;

    explicit AudioSystem(Engine& engine);
    ~AudioSystem() override;

    float masterVolume() const { return masterVolume_; }
    void setMasterVolume(float volume);
    float channelLevel(AudioChannel channel) const { return levels_[std::size_t(channel)]; }
    // Clamped to 0..1; a value that is not a number is refused with a warning.
    void setChannelLevel(AudioChannel channel, float level);

    // Every attached source, active or not, in attach order.
    const std::vector<AudioSource*>& sources() const { return sources_; }
    // Seconds of sound time so far: the sum of the frames' real time.
    double clock() const { return clock_; }
    // Clips playing plus one-shots sounding, over all sources.
    std::size_t voiceCount() const;

    // Null restores the null output. The output must report a rate > 0 and 1 or 2 channels.
    void setOutput(std::unique_ptr<AudioOutput> output);
    AudioOutput& output() { return *output_; }

    // The next `frames` of sound from the voices' current positions, without moving them.
    void mixInto(float* out, std::size_t frames, int sampleRate, int channels) const;

    void beginFrame(Engine& engine) override;
    void endFrame(Engine& engine) override;

private:
    friend class AudioSource;
    struct OneShot {
        AudioSource* owner;
        SharedClip clip;
        float scale;
        double position;  // seconds
    };

    void attach(AudioSource& source);
    void detach(AudioSource& source);
    void startOneShot(AudioSource& owner, SharedClip clip, float scale);
    void endOneShots(AudioSource& owner);
    void advance(double seconds);

    Engine& engine_;
    std::unique_ptr<AudioOutput> output_;
    std::vector<AudioSource*> sources_;
    std::vector<OneShot> oneShots_;
    std::vector<float> block_;
    float masterVolume_ = 1;
    float levels_[2] = {1, 1};
    double clock_ = 0;
    double owedFrames_ = 0;  // fractions of an output frame not yet mixed
    bool warnedFull_ = false;
};

}  // namespace vt
