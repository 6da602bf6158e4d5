#include "platform/host/web/web_audio_output.h"

#include <emscripten.h>

namespace {

EM_JS(void, vt_audio_submit, (const float* samples, int frames, int channels),
      { Module.vtAudio.submit(samples, frames, channels); });
EM_JS(int, vt_audio_running, (), {
    var c = Module.vtAudio.context;
    return c && c.state === "running" ? 1 : 0;
});
EM_JS(void, vt_audio_mute, (int muted), { Module.vtAudio.setMuted(!!muted); });

}  // namespace

namespace vt {

// Buffers are made at this rate whatever the context runs at; Web Audio resamples them.
int WebAudioOutput::sampleRate() const { return 48000; }

bool WebAudioOutput::wantsSamples() const {
    return vt_audio_running() != 0;
}

void WebAudioOutput::submit(const float* interleaved, std::size_t frames) {
    vt_audio_submit(interleaved, int(frames), channels());
}

void WebAudioOutput::setMuted(bool muted) { vt_audio_mute(muted ? 1 : 0); }

}  // namespace vt
