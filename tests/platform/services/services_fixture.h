#pragma once
// A headless engine with the service stand-ins, stepped in tenths of a second of real time, and a
// recorder for the events the game would hear.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/services/platform_services.h"

namespace vt::testing {

class ServicesTest : public ::testing::Test {
protected:
    static constexpr float kStep = 0.1f;

    ServicesTest() : services(engine.module<PlatformServices>()) {
        sink = addLogSink([this](LogLevel level, std::string_view line) {
            if (level != LogLevel::Info) problems.emplace_back(line);
        });
        setLogToStderr(false);
    }
    ~ServicesTest() override {
        removeLogSink(sink);
        setLogToStderr(true);
    }

    void configure(void (*edit)(ServiceSettings&)) {
        ServiceSettings s;
        edit(s);
        services.configure(s);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.step(kStep);
    }
    // A handler that records its name.
    auto note(std::string what) {
        return [this, what](auto&&...) { heard.push_back(what); };
    }

    Engine engine;
    PlatformServices& services;
    std::vector<std::string> heard;
    std::vector<std::string> problems;  // warning and error lines
    int sink = 0;
};

}  // namespace vt::testing
