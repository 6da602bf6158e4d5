#pragma once
// The sound device as the audio model's output: SDL's audio queue, float samples, stereo. The
// model mixes; this only queues. The queue is capped at kMaxQueuedSeconds (what would go past
// the cap is dropped, so sound never lags the game by more than that), and whenever it has run
// dry (at the start, after a pause) a short stretch of silence goes first so the device does not
// starve between two frames.
#include <SDL2/SDL_audio.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/audio_output.h"

namespace vt {

class SdlAudioOutput final : public AudioOutput {
public:
    static constexpr double kMaxQueuedSeconds = 0.100;
    static constexpr double kCushionSeconds = 0.030;

    // Null (and one log line) when no device opens. SDL's audio subsystem must be initialised.
    static std::unique_ptr<SdlAudioOutput> open();
    ~SdlAudioOutput() override;

    int sampleRate() const override { return rate_; }
    int channels() const override { return 2; }
    void submit(const float* interleaved, std::size_t frames) override;

    // Frames waiting in the device's queue.
    std::size_t queuedFrames() const;
    std::size_t droppedFrames() const { return dropped_; }
    std::size_t maxQueuedFrames() const { return std::size_t(rate_ * kMaxQueuedSeconds); }
    // Stops and restarts the device (the window is minimised and restored).
    void setPaused(bool paused);
    // Silences the output while the game goes on mixing (out of sight and paused): the device
    // stops and what the model hands over meanwhile is let go, so nothing stale plays after.
    void setMuted(bool muted);
    bool muted() const { return muted_; }

private:
    SdlAudioOutput(SDL_AudioDeviceID device, int rate) : device_(device), rate_(rate) {}
    void applyHold();

    SDL_AudioDeviceID device_;
    int rate_;
    std::size_t dropped_ = 0;
    bool paused_ = false;
    bool muted_ = false;
    std::vector<float> silence_;
};

}  // namespace vt
