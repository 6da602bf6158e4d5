#pragma once
// A sound held in memory: interleaved PCM (float or 16-bit integer samples), its sample rate and
// channel count (1 or 2). Clips are immutable once made and shared between sources, so a sound
// that is still playing keeps its clip alive even if content drops it.
//
// Bad input (a rate <= 0, a channel count other than 1 or 2, a sample count that is not a whole
// number of frames) gives a logged, empty clip: it plays nothing and never crashes the mixer.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vt {

class AudioClip;
using SharedClip = std::shared_ptr<const AudioClip>;

class AudioClip {
public:
    static SharedClip fromFloat(std::string name, std::vector<float> interleaved, int sampleRate, int channels);
    static SharedClip fromInt16(std::string name, std::vector<int16_t> interleaved, int sampleRate, int channels);
    // A clip as long as `frames` that holds no samples, for runs that play nothing: its length
    // and duration are real, and a mix reads it as silence.
    static SharedClip lengthOnly(std::string name, std::size_t frames, int sampleRate, int channels);

    const std::string& name() const { return name_; }
    int sampleRate() const { return sampleRate_; }
    int channels() const { return channels_; }
    std::size_t frames() const { return frames_; }
    double duration() const { return sampleRate_ > 0 ? double(frames_) / sampleRate_ : 0.0; }
    bool empty() const { return frames_ == 0; }
    bool isInt16() const { return !pcm16_.empty(); }
    bool hasSamples() const { return !pcm16_.empty() || !pcmFloat_.empty(); }

    // One sample as a float in [-1, 1]; a mono clip answers the same for both channels. Only for
    // a clip that has samples.
    float sample(std::size_t frame, int channel) const {
        const std::size_t i = frame * channels_ + (channel < channels_ ? channel : 0);
        return pcm16_.empty() ? pcmFloat_[i] : pcm16_[i] * (1.0f / 32768.0f);
    }

    AudioClip(std::string name, int sampleRate, int channels);  // an empty clip; use the factories

private:
    std::string name_;
    int sampleRate_ = 0;
    int channels_ = 1;
    std::size_t frames_ = 0;
    std::vector<float> pcmFloat_;
    std::vector<int16_t> pcm16_;
};

}  // namespace vt
