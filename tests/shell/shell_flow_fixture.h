#pragma once
// A headless engine for the scene-flow, popup and sharing tests: frames of 1/60 s, the log lines
// of the test, and a scratch folder per test under the test data directory.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "menus/levelSelection.h"
#include "platform/core/device.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/ui/ui_root.h"

namespace velotrax {

constexpr float kFrame = 1.0f / 60.0f;

class FlowTest : public ::testing::Test {
protected:
    FlowTest() {
        levelSelection::resetProcessState();
        sink = vt::addLogSink([this](vt::LogLevel, std::string_view line) { lines.emplace_back(line); });
        vt::setLogToStderr(false);
    }
    ~FlowTest() override {
        vt::removeLogSink(sink);
        vt::setLogToStderr(true);
        vt::setDeviceLanguageOverride(std::nullopt);
        levelSelection::resetProcessState();
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.step(kFrame);
    }
    // Steps until the condition holds (true) or the limit of frames passes (false).
    template <class F>
    bool stepUntil(F&& done, int limit = 1200) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            engine.step(kFrame);
        }
        return done();
    }
    int count(std::string_view line) const {
        int n = 0;
        for (auto& l : lines) n += l == line;
        return n;
    }
    int countStarting(std::string_view prefix) const {
        int n = 0;
        for (auto& l : lines) n += l.starts_with(prefix);
        return n;
    }
    // An empty folder of this test's own.
    std::filesystem::path scratch() {
        const char* base = std::getenv("VT_TEST_DATA");
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::filesystem::path dir = std::filesystem::path(base ? base : "/tmp") / "shell_flow" /
                                    (std::string(info->test_suite_name()) + "." + info->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        return dir;
    }
    void tap(vt::Vec2 at) {
        input.pressPointer(at);
        engine.step(kFrame);
        input.releasePointer(at);
        engine.step(kFrame);
    }

    vt::Engine engine;
    vt::UiRoot& ui = engine.module<vt::UiRoot>();
    vt::Input& input = engine.module<vt::Input>();
    std::vector<std::string> lines;
    int sink = 0;
};

}  // namespace velotrax
