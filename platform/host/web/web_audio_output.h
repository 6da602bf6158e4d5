#pragma once
// The mixed sound into the page's Web Audio context (web_pre.js). Until the first tap or key
// makes that context, and while the page is hidden, the model runs on and nothing is queued.
#include "platform/audio/audio_output.h"

namespace vt {

class WebAudioOutput final : public AudioOutput {
public:
    int sampleRate() const override;
    int channels() const override { return 2; }
    bool wantsSamples() const override;
    void submit(const float* interleaved, std::size_t frames) override;
    // The page went away (hidden) or came back.
    void setMuted(bool muted);
};

}  // namespace vt
