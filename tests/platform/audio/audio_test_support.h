#pragma once
// Small helpers shared by the audio tests.
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/core/log.h"

namespace vt::testing {

constexpr float kFrame = 1.0f / 60.0f;

// A clip holding one value in every sample, so a mix can be checked by arithmetic.
inline SharedClip constantClip(float seconds, float value = 0.5f, int rate = 1000, int channels = 1) {
    return AudioClip::fromFloat("constant", std::vector<float>(std::size_t(seconds * rate + 0.5f) * channels, value),
                                rate, channels);
}

// Collects warnings and errors while alive.
struct LogCapture {
    std::vector<std::string> lines;
    int id;
    LogCapture() {
        setLogToStderr(false);
        id = addLogSink([this](LogLevel level, std::string_view line) {
            if (level != LogLevel::Info) lines.emplace_back(line);
        });
    }
    ~LogCapture() {
        removeLogSink(id);
        setLogToStderr(true);
    }
    bool saw(std::string_view part) const {
        for (auto& l : lines)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
};

}  // namespace vt::testing
