// The screen's sleep time-out through the desktop host, on SDL's offscreen driver: the system's
// screen saver may run unless the game asks to keep the screen awake, and a closed host leaves
// the switch alone.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdlib>

#include "platform/core/device.h"
#include "platform/core/engine.h"
#include "platform/host/desktop_host.h"

namespace vt {
namespace {

class KeepAwake : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        setScreenSleepTimeout(kScreenSystemSetting);
    }
    void TearDown() override { setScreenSleepTimeout(kScreenSystemSetting); }
    HostSettings quiet() const {
        HostSettings s;
        s.sound = false;
        return s;
    }
    Engine engine;
};

TEST_F(KeepAwake, TheScreenSaverRunsUntilTheGameAsksForTheScreenToStayOn) {
    auto host = DesktopHost::open(engine, quiet());
    ASSERT_TRUE(host);
    EXPECT_TRUE(SDL_IsScreenSaverEnabled()) << "SDL turns it off by itself; the host turns it back on";
    struct Step {
        int timeout;
        bool saverOn;
    };
    for (const Step& s : {Step{kScreenNeverSleeps, false}, Step{30, true}, Step{kScreenNeverSleeps, false},
                          Step{kScreenSystemSetting, true}, Step{0, true}}) {
        setScreenSleepTimeout(s.timeout);
        EXPECT_EQ(SDL_IsScreenSaverEnabled() == SDL_TRUE, s.saverOn) << "time-out " << s.timeout;
    }
}

TEST_F(KeepAwake, ARequestMadeBeforeTheHostOpensIsAppliedAndAClosedHostLetsGoOfTheSwitch) {
    // The splash asks before any window exists in a test; the host applies it when it opens.
    setScreenSleepTimeout(kScreenNeverSleeps);
    {
        auto host = DesktopHost::open(engine, quiet());
        ASSERT_TRUE(host);
        EXPECT_FALSE(SDL_IsScreenSaverEnabled());
    }
    // The closed host's handler is gone: another user of SDL keeps its own switch.
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0);
    SDL_EnableScreenSaver();
    setScreenSleepTimeout(kScreenNeverSleeps);
    EXPECT_TRUE(SDL_IsScreenSaverEnabled());
    EXPECT_EQ(screenSleepTimeout(), kScreenNeverSleeps) << "the request is still kept for a later host";
    SDL_Quit();
}

}  // namespace
}  // namespace vt
