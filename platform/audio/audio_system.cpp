/*
 * Mixes the voices of the attached sources into blocks for the output and keeps their positions in
 * step with real time. Pending starts are settled at both ends of a frame; the end then mixes from
 * the current positions, submits the block and advances. Sources are held as raw pointers and must
 * detach before they die, while one-shots share ownership of their clips. Each source's one-shot
 * count mirrors its entries in the shared list, so whatever adds or removes a voice must update
 * both.
 */
#include "platform/audio/audio_system.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_source.h"
#include "platform/core/log.h"

namespace vt {
namespace {

// Slack so that a clip of 0.5 s ends after 30 frames of 1/60 s despite rounding.
constexpr double kEndSlack = 1e-7;

// Adds one voice into an interleaved block, reading the clip at its own rate (linear between
// samples) from `start` seconds; a looping voice wraps, any other falls silent at its end.
void addVoice(float* out, std::size_t frames, int rate, int channels, const AudioClip& clip, double start,
              bool loop, float gain) {
    // Clip frames per output frame: a 22050 Hz clip into a 44100 Hz output steps by 0.5, reading
    // positions 0, 0.5, 1 and so on.
    const double step = double(clip.sampleRate()) / rate;
    const std::size_t length = clip.frames();
    if (length == 0) return;
    double at = start * clip.sampleRate();
    for (std::size_t i = 0; i < frames; ++i, at += step) {
        if (at >= double(length)) {
            if (!loop) return;
            // The remainder keeps the fraction, so the loop stays in time: position 100.5 in a
            // 100-frame clip becomes 0.5.
            at = std::fmod(at, double(length));
        }
        const std::size_t i0 = std::size_t(at);
        // The last frame has no successor. A loop blends towards frame 0, while any other voice
        // holds its last value instead of reading past the end.
        const std::size_t i1 = i0 + 1 < length ? i0 + 1 : (loop ? 0 : i0);
        const float t = float(at - double(i0));
        const float left = clip.sample(i0, 0) + (clip.sample(i1, 0) - clip.sample(i0, 0)) * t;
        const float right = clip.sample(i0, 1) + (clip.sample(i1, 1) - clip.sample(i0, 1)) * t;
        if (channels == 2) {
            out[2 * i] += gain * left;
            out[2 * i + 1] += gain * right;
        } else {
            out[i] += gain * 0.5f * (left + right);
        }
    }
}

}  // namespace

AudioSystem::AudioSystem(Engine& engine) : engine_(engine) {
    sources_.reserve(64);
    oneShots_.reserve(kMaxOneShots);
    // Installs the null output, so output_ is never null afterwards, and sizes block_. It reads
    // engine_, which must already be bound.
    setOutput(nullptr);
}

AudioSystem::~AudioSystem() {
    // Sources outliving the model (never in a normal shutdown) must not call back into it.
    for (AudioSource* s : sources_) s->system_ = nullptr;
}

void AudioSystem::setMasterVolume(float volume) {
    if (!std::isfinite(volume)) {
        logWarning("master volume ", volume, " is not a number; kept at ", masterVolume_);
        return;
    }
    masterVolume_ = std::clamp(volume, 0.0f, 1.0f);
}

void AudioSystem::setChannelLevel(AudioChannel channel, float level) {
    if (!std::isfinite(level)) {
        logWarning("audio level ", level, " is not a number; kept at ", channelLevel(channel));
        return;
    }
    levels_[std::size_t(channel)] = std::clamp(level, 0.0f, 1.0f);
}

std::size_t AudioSystem::voiceCount() const {
    std::size_t n = oneShots_.size();
    for (const AudioSource* s : sources_) n += s->clipPlaying_ && !s->paused_;
    return n;
}

void AudioSystem::setOutput(std::unique_ptr<AudioOutput> output) {
    if (output && (output->sampleRate() <= 0 || (output->channels() != 1 && output->channels() != 2))) {
        logError("audio output with rate ", output->sampleRate(), " and ", output->channels(),
                 " channels cannot be fed; using the null output");
        output.reset();
    }
    output_ = output ? std::move(output) : std::make_unique<NullAudioOutput>();
    // The carried fraction counts frames at the old output's rate and means nothing at a new one.
    owedFrames_ = 0;
    // The longest frame the engine lets through, plus one frame of rounding.
    const double longest = engine_.time().maximumDeltaTime;
    // With a longest frame of 0.25 s, a 48000 Hz stereo output gets (12000 + 1) x 2 = 24002
    // floats.
    block_.assign(std::size_t(std::ceil(longest * output_->sampleRate()) + 1) * output_->channels(), 0.0f);
}

void AudioSystem::mixInto(float* out, std::size_t frames, int sampleRate, int channels) const {
    // Cleared before the early return, so a master volume of 0 yields silence rather than the
    // previous block's samples.
    std::fill(out, out + frames * channels, 0.0f);
    if (masterVolume_ <= 0 || sampleRate <= 0 || (channels != 1 && channels != 2)) return;
    for (const AudioSource* s : sources_) {
        const float gain = masterVolume_ * channelLevel(s->channel_) * s->effectiveVolume();
        if (s->clipPlaying_ && !s->paused_ && gain > 0)
            addVoice(out, frames, sampleRate, channels, *s->clip_, s->position_, s->loop_, gain);
    }
    for (const OneShot& v : oneShots_) {
        // The factors multiply: master 0.5, channel 0.8, source 0.5 and scale 0.5 give a gain of
        // 0.1.
        const float gain = masterVolume_ * channelLevel(v.owner->channel_) * v.owner->effectiveVolume() * v.scale;
        if (gain > 0) addVoice(out, frames, sampleRate, channels, *v.clip, v.position, false, gain);
    }
    // Clamped only after all voices are summed, so two voices at 0.8 reach 1.6 and are cut to 1.
    for (std::size_t i = 0; i < frames * channels; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

void AudioSystem::beginFrame(Engine&) {
    // Sources built since the last frame start their playOnEnable clip before anyone asks.
    for (AudioSource* s : sources_) s->settleAutoPlay();
}

void AudioSystem::endFrame(Engine& engine) {
    // Catches sources added or enabled during the frame, so they are heard from this frame's mix
    // on.
    for (AudioSource* s : sources_) s->settleAutoPlay();
    const double seconds = engine.time().unscaledDeltaTime;
    if (output_->wantsSamples()) {
        // At 44100 Hz a frame of 0.125 s owes 5512.5 output frames: the first mixes 5512 and
        // carries 0.5, the next mixes 5513.
        owedFrames_ += seconds * output_->sampleRate();
        const auto frames = std::size_t(owedFrames_);
        owedFrames_ -= double(frames);
        const std::size_t samples = frames * output_->channels();
        if (samples > block_.size()) block_.resize(samples);  // only if the frame cap was raised
        if (frames > 0) {
            mixInto(block_.data(), frames, output_->sampleRate(), output_->channels());
            output_->submit(block_.data(), frames);
        }
    }
    // Must follow the mix, which treats the positions as the start of this stretch. It also runs
    // when the output wants no samples.
    advance(seconds);
}

void AudioSystem::advance(double seconds) {
    clock_ += seconds;
    for (AudioSource* s : sources_) {
        if (!s->clipPlaying_ || s->paused_) continue;
        const double length = s->clip_->duration();
        s->position_ += seconds;
        if (s->position_ + kEndSlack < length) continue;
        if (s->loop_ && length > 0) {
            // Keeps the overshoot: 2.25 s into a 2 s loop becomes 0.25 s. A position within the
            // slack below the end is unchanged by the remainder, so the next line moves it to 0.
            s->position_ = std::fmod(s->position_, length);
            if (length - s->position_ <= kEndSlack) s->position_ = 0;
        } else {
            s->clipPlaying_ = false;
            s->position_ = 0;
        }
    }
    for (OneShot& v : oneShots_) v.position += seconds;
    // The predicate runs once per voice, so each ended one-shot lowers its owner's count exactly
    // once.
    std::erase_if(oneShots_, [](const OneShot& v) {
        if (v.position + kEndSlack < v.clip->duration()) return false;
        --v.owner->oneShots_;
        return true;
    });
}

void AudioSystem::attach(AudioSource& source) { sources_.push_back(&source); }

void AudioSystem::detach(AudioSource& source) {
    endOneShots(source);
    std::erase(sources_, &source);
}

void AudioSystem::startOneShot(AudioSource& owner, SharedClip clip, float scale) {
    // New voices are appended, so the front is the oldest. Its owner's count must drop before the
    // entry is erased, and that owner may be the very source starting the new sound.
    if (oneShots_.size() >= kMaxOneShots) {
        if (!warnedFull_) logWarning("more than ", kMaxOneShots, " one-shots at once; the oldest give way");
        warnedFull_ = true;
        --oneShots_.front().owner->oneShots_;
        oneShots_.erase(oneShots_.begin());
    }
    oneShots_.push_back({&owner, std::move(clip), scale, 0.0});
    ++owner.oneShots_;
}

void AudioSystem::endOneShots(AudioSource& owner) {
    std::erase_if(oneShots_, [&](const OneShot& v) { return v.owner == &owner; });
    owner.oneShots_ = 0;
}

}  // namespace vt
