#pragma once
// A headless engine with the service stand-ins and the game's service managers, stepped in
// tenths of a second of real time (the stand-ins run on real time), recording every log line.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/prefs/preferences.h"
#include "platform/services/platform_services.h"
#include "services/MCAdNetworkManager.h"
#include "services/MCGameServicesManager.h"
#include "services/MCVideoAdsManager.h"
#include "shell/MainManager.h"

namespace velotrax::testing {

inline void resetManagers() {
    MainManager::resetProcessState();
    MCAdNetworkManager::resetProcessState();
    MCVideoAdsManager::resetProcessState();
    MCGameServicesManager::resetProcessState();
}

class ServiceManagersTest : public ::testing::Test {
protected:
    static constexpr float kStep = 0.1f;

    ServiceManagersTest() : services(engine.module<vt::PlatformServices>()) {
        resetManagers();
        sink = vt::addLogSink([this](vt::LogLevel, std::string_view line) { lines.emplace_back(line); });
        vt::setLogToStderr(false);
    }
    ~ServiceManagersTest() override {
        vt::removeLogSink(sink);
        vt::setLogToStderr(true);
        resetManagers();
    }

    void configure(void (*edit)(vt::ServiceSettings&)) {
        vt::ServiceSettings s;
        edit(s);
        services.configure(s);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.step(kStep);
    }
    bool logged(std::string_view line) const { return std::find(lines.begin(), lines.end(), line) != lines.end(); }
    vt::PreferencesStore& prefs() { return engine.module<vt::Preferences>().store(); }
    // The kind of the full-screen overlay on top, if any.
    const vt::ServiceOverlay* top() const { return services.topOverlay(); }

    vt::Engine engine;
    vt::PlatformServices& services;
    std::vector<std::string> lines;
    int sink = 0;
};

}  // namespace velotrax::testing
