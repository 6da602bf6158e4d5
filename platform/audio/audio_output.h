#pragma once
// Where the mixed sound goes. The audio model is the truth about what plays; once per frame it
// mixes the next stretch of sound (as long as the frame's real time) and hands it to the output
// as interleaved float samples in [-1, 1]. A device output only queues those samples; it never
// decides what plays. Outputs are called on the main thread, from the audio model's frame stage.
#include <cstddef>

namespace vt {

class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    virtual int sampleRate() const = 0;  // frames per second, > 0
    virtual int channels() const = 0;    // 1 or 2
    // False for outputs that would discard the samples, so the model skips mixing them.
    virtual bool wantsSamples() const { return true; }
    // frames x channels samples; the memory is reused once this returns.
    virtual void submit(const float* interleaved, std::size_t frames) = 0;
};

// Headless runs: nothing is heard, the model's clock and voices still move.
class NullAudioOutput final : public AudioOutput {
public:
    int sampleRate() const override { return 48000; }
    int channels() const override { return 2; }
    bool wantsSamples() const override { return false; }
    void submit(const float*, std::size_t) override {}
};

}  // namespace vt
