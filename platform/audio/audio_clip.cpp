/*
 * Builds immutable clips from sample vectors or from a bare frame count. Each factory checks the
 * shape first and answers a failure with a clip of zero frames, so the returned pointer is never
 * null. On success it sets the private frame count and at most one of the two sample vectors
 * before the clip is shared as const.
 */
#include "platform/audio/audio_clip.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"

namespace vt {
namespace {
// The channel count is proven to be 1 or 2 before it serves as a divisor. Seven samples in two
// channels leave a remainder of 1 and are refused; zero samples pass.
bool validShape(const std::string& name, std::size_t samples, int sampleRate, int channels) {
    if (sampleRate <= 0) {
        logError("audio clip '", name, "': sample rate ", sampleRate, " is not positive; the clip is empty");
        return false;
    }
    if (channels != 1 && channels != 2) {
        logError("audio clip '", name, "': ", channels, " channels (only 1 or 2 are mixed); the clip is empty");
        return false;
    }
    if (samples % std::size_t(channels) != 0) {
        logError("audio clip '", name, "': ", samples, " samples is not a whole number of ", channels,
                 "-channel frames; the clip is empty");
        return false;
    }
    return true;
}
}  // namespace

AudioClip::AudioClip(std::string name, int sampleRate, int channels)
    : name_(std::move(name)), sampleRate_(sampleRate), channels_(channels) {}

SharedClip AudioClip::fromFloat(std::string name, std::vector<float> interleaved, int sampleRate, int channels) {
    if (!validShape(name, interleaved.size(), sampleRate, channels))
        return std::make_shared<AudioClip>(std::move(name), std::max(sampleRate, 1), 1);
    // The mixer trusts every sample, so anything that is not a number in range is fixed here once.
    std::size_t repaired = 0;
    // The finite test must come first: NaN compares false with both bounds and would slip past the
    // range check. NaN becomes 0 and 1.5 becomes 1.
    for (float& s : interleaved) {
        if (!std::isfinite(s)) s = 0, ++repaired;
        else if (s > 1 || s < -1) s = std::clamp(s, -1.0f, 1.0f), ++repaired;
    }
    if (repaired) logWarning("audio clip '", name, "': ", repaired, " samples were not finite or out of [-1, 1]; fixed");
    auto clip = std::make_shared<AudioClip>(std::move(name), sampleRate, channels);
    clip->frames_ = interleaved.size() / channels;
    clip->pcmFloat_ = std::move(interleaved);
    return clip;
}

SharedClip AudioClip::fromInt16(std::string name, std::vector<int16_t> interleaved, int sampleRate, int channels) {
    if (!validShape(name, interleaved.size(), sampleRate, channels))
        return std::make_shared<AudioClip>(std::move(name), std::max(sampleRate, 1), 1);
    auto clip = std::make_shared<AudioClip>(std::move(name), sampleRate, channels);
    clip->frames_ = interleaved.size() / channels;
    clip->pcm16_ = std::move(interleaved);
    return clip;
}

SharedClip AudioClip::lengthOnly(std::string name, std::size_t frames, int sampleRate, int channels) {
    // Zero samples always divide evenly, so only the rate and channel count are really tested
    // here.
    if (!validShape(name, 0, sampleRate, channels)) return std::make_shared<AudioClip>(std::move(name), std::max(sampleRate, 1), 1);
    auto clip = std::make_shared<AudioClip>(std::move(name), sampleRate, channels);
    clip->frames_ = frames;
    return clip;
}

}  // namespace vt
