/*
 * Feeds mixed stereo floats to an SDL device in queue mode. open() starts the device, submit()
 * tops up its queue within a cap, and the pause and mute flags meet in applyHold(), which stops
 * the device and empties the queue while either is set.
 */
#include "platform/host/sdl_audio_output.h"

#include <SDL2/SDL.h>

#include <algorithm>

#include "platform/core/log.h"

namespace vt {
namespace {
constexpr std::size_t kBytesPerFrame = 2 * sizeof(float);
}

std::unique_ptr<SdlAudioOutput> SdlAudioOutput::open() {
    SDL_AudioSpec want{}, got{};
    want.freq = 48000;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 512;
    want.callback = nullptr;  // queue mode
    // The device may choose another rate, so rate_ comes from got; format and channels stay as
    // asked because SDL converts them.
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &got, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device == 0) {
        logWarning("sound: no audio device (", SDL_GetError(), "); the game runs silent");
        return nullptr;
    }
    auto out = std::unique_ptr<SdlAudioOutput>(new SdlAudioOutput(device, got.freq > 0 ? got.freq : 48000));
    // SDL opens devices paused.
    SDL_PauseAudioDevice(device, 0);
    return out;
}

SdlAudioOutput::~SdlAudioOutput() {
    SDL_CloseAudioDevice(device_);
}

std::size_t SdlAudioOutput::queuedFrames() const {
    return SDL_GetQueuedAudioSize(device_) / kBytesPerFrame;
}

void SdlAudioOutput::setPaused(bool paused) {
    paused_ = paused;
    applyHold();
}

void SdlAudioOutput::setMuted(bool muted) {
    muted_ = muted;
    applyHold();
}

void SdlAudioOutput::applyHold() {
    // Clearing one flag must not restart the device while the other still holds it.
    const bool hold = paused_ || muted_;
    SDL_PauseAudioDevice(device_, hold ? 1 : 0);
    if (hold) SDL_ClearQueuedAudio(device_);
}

void SdlAudioOutput::submit(const float* interleaved, std::size_t frames) {
    if (muted_) return;
    std::size_t queued = queuedFrames();
    if (queued == 0) {
        // At 48000 Hz this is 1440 frames, or 2880 floats.
        const std::size_t cushion = std::size_t(rate_ * kCushionSeconds);
        silence_.assign(cushion * 2, 0.0f);
        SDL_QueueAudio(device_, silence_.data(), Uint32(cushion * kBytesPerFrame));
        queued = cushion;
    }
    // After that cushion, the cap of 4800 frames leaves room for 3360.
    const std::size_t room = maxQueuedFrames() > queued ? maxQueuedFrames() - queued : 0;
    const std::size_t take = std::min(frames, room);
    dropped_ += frames - take;
    if (take > 0 && SDL_QueueAudio(device_, interleaved, Uint32(take * kBytesPerFrame)) != 0)
        dropped_ += take;
}

}  // namespace vt
