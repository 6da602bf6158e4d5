// The video advert network: placements, readiness and the four listener signals.
#include "services_fixture.h"

namespace vt::testing {
namespace {

using Strings = std::vector<std::string>;

// Exercises the video advert network through its signals. Listeners turn each signal into a line
// in heard as frames run, so a test calls the network, steps tenths of a second and compares the
// list. A placement loads, becomes ready, is used up by show and loads again. Subscribing has to
// come before the calls whose signals a test wants to see.
class VideoNetworkTest : public ServicesTest {
protected:
    VideoAdvertNetwork& video = services.videoNetwork();

    void listen() {
        video.placementReady.subscribe([this](const std::string& p) { heard.push_back("ready " + p); });
        video.placementStarted.subscribe([this](const std::string& p) { heard.push_back("started " + p); });
        video.placementFinished.subscribe([this](const std::string& p, VideoResult r) {
            heard.push_back(std::string("finished ") + p + " " + videoResultName(r));
        });
        video.errorRaised.subscribe([this](const std::string& m) { heard.push_back("error " + m); });
    }
    // Five frames cover the default load delay, so with fill the placements are ready on return.
    // The ready lines are cleared away.
    void initialize() {
        listen();
        video.initialize(services.settings().videoGameId, false);
        frames(5);
        heard.clear();
    }
};

TEST_F(VideoNetworkTest, PlacementsBecomeReadyAfterTheLoadDelay) {
    listen();
    EXPECT_TRUE(video.isSupported());
    video.initialize("velotrax-video", false);
    EXPECT_TRUE(video.isInitialized());
    // 0.4 s is too early; the fifth frame completes the delay and announces both placements.
    frames(4);
    EXPECT_FALSE(video.isReady("video"));
    frames(1);
    EXPECT_EQ(heard, (Strings{"ready video", "ready rewardedVideo"}));
    EXPECT_TRUE(video.isReady("rewardedVideo"));
    EXPECT_FALSE(video.isReady("elsewhere"));
}

TEST_F(VideoNetworkTest, ClosingAVideoFinishesItAndARewardedOneEarlySkipsIt) {
    struct Case {
        const char* placement;
        int tenthsOnScreen;
        const char* result;
    };
    initialize();
    // For the rewarded placement 3 s is too short and 5 s is enough, while the plain video counts
    // as finished after 0.1 s.
    for (const Case& c : {Case{"rewardedVideo", 30, "Skipped"}, Case{"rewardedVideo", 50, "Finished"},
                          Case{"video", 1, "Finished"}}) {
        heard.clear();
        ASSERT_TRUE(video.isReady(c.placement));
        engine.time().timeScale = 0;  // the game pauses under the advert; the advert goes on
        video.show(c.placement);
        EXPECT_TRUE(heard.empty());
        // show uses up the advert at once, but the started line waits for a frame.
        EXPECT_FALSE(video.isReady(c.placement));
        frames(c.tenthsOnScreen);
        EXPECT_EQ(services.topOverlay()->kind,
                  std::string(c.placement) == "video" ? OverlayKind::VideoAdvert : OverlayKind::RewardedVideoAdvert);
        services.closeOverlay();
        frames(1);
        EXPECT_EQ(heard, (Strings{std::string("started ") + c.placement,
                                  std::string("finished ") + c.placement + " " + c.result}));
        // timeScale is still 0, so loading also runs on real time. The second round needs
        // rewardedVideo ready again.
        frames(5);
        EXPECT_TRUE(video.isReady(c.placement)) << "the placement loads its next advert";
    }
}

TEST_F(VideoNetworkTest, WhatCannotBeShownRaisesOnlyAnError) {
    listen();
    video.show("video");
    frames(1);
    EXPECT_EQ(heard, Strings{"error the video network is not initialised"});

    ServiceSettings s;
    s.fillRate = 0;
    services.configure(s);
    heard.clear();
    video.initialize(s.videoGameId, true);
    frames(20);
    EXPECT_TRUE(heard.empty()) << "no fill is quiet";
    video.show("rewardedVideo");
    video.show("nowhere");
    frames(1);
    EXPECT_EQ(heard, (Strings{"error placement 'rewardedVideo' is not ready", "error unknown placement 'nowhere'"}));
    EXPECT_EQ(services.topOverlay(), nullptr);
    // A placement that is not ready raises just the signal; the unknown name is logged as well.
    EXPECT_EQ(problems.size(), 1u) << "an unknown placement is the caller's mistake";
}

TEST_F(VideoNetworkTest, APlacementWithoutFillTriesAgainLater) {
    ServiceSettings s;
    s.fillRate = 0;
    s.videoRetrySeconds = 2;
    services.configure(s);
    initialize();
    s.fillRate = 1;
    services.configure(s);
    // 0.5 s in initialize() and 2.4 s here make 2.9 s: the 2 s wait after the failed load has
    // passed, but a fresh load delay has not. By 5.5 s the new fill rate has taken effect.
    frames(24);
    EXPECT_FALSE(video.isReady("video"));
    frames(26);
    EXPECT_TRUE(video.isReady("video"));
}

TEST_F(VideoNetworkTest, AnUnsupportedDeviceOrAWrongGameIdLeavesItUninitialised) {
    listen();
    // The wrong id is tried while the network is still supported, so each call meets its own
    // error. initialize() is not used here because it would clear them from heard.
    video.initialize("someone-else", false);
    ServiceSettings s;
    s.videoNetworkSupported = false;
    services.configure(s);
    video.initialize(s.videoGameId, false);
    frames(5);
    EXPECT_FALSE(video.isInitialized());
    EXPECT_EQ(heard, (Strings{"error unknown game id 'someone-else'",
                              "error the video network is not supported on this device"}));
}

}  // namespace
}  // namespace vt::testing
