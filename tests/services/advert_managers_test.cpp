// The two advert managers: the full-screen skip and alternation, rewarded alternation and its
// outcome flags, the video network's placements, and the pause under full-screen adverts.
#include <optional>

#include "platform/audio/audio_system.h"
#include "services_fixture.h"

namespace velotrax::testing {
namespace {

// Drives both advert managers through an engine that moves only when a test steps it. A typical
// test calls start(), sends a request, steps a frame so the overlay can appear, compares shown()
// with the expected kind, and closes it with closeAfter(). The outcome is then read from two flags
// on the MainManager, which every test here shares with the managers, so a test with several
// adverts clears them in between. Volume and time scale are read on the engine itself, before and
// after a close.
class AdvertManagersTest : public ServiceManagersTest {
protected:
    // The settings go in before Init and Setup, so the first loads already run under the edited
    // values. Without an argument the default settings stay as they are. The edit is a plain
    // function pointer, so a lambda passed here cannot capture anything.
    void start(void (*edit)(vt::ServiceSettings&) = [](vt::ServiceSettings&) {}) {
        configure(edit);
        MCAdNetworkManager::Instance().Init();
        MCVideoAdsManager::Instance().Setup();
        frames(6);  // everything has loaded (0.5 s)
    }
    MCAdNetworkManager& ads() { return MCAdNetworkManager::Instance(); }
    MCVideoAdsManager& video() { return MCVideoAdsManager::Instance(); }
    MainManager& shell() { return MainManager::Instance(); }
    // An empty result means no overlay is up, which lets a test compare against std::nullopt
    // instead of dereferencing a null top().
    std::optional<vt::OverlayKind> shown() const {
        return top() ? std::optional<vt::OverlayKind>(top()->kind) : std::nullopt;
    }
    // Closes what is on screen (after watching for the given real seconds) and lets the next load finish.
    void closeAfter(float seconds) {
        // The cast cuts off the fraction and the added frame makes up for it: 0.5 s gives 5 + 1 =
        // 6 frames, and 0 s still gives one.
        frames(int(seconds / kStep) + 1);
        // A failed ASSERT leaves only this helper; the calling test goes on with its next line.
        ASSERT_TRUE(services.closeOverlay());
        // Seven frames are 0.7 s, a little more than start() allows for the first load, because
        // the close has to be handled too.
        frames(7);
    }
    // Without this a flag left by the previous advert could satisfy, or spoil, the checks on the
    // next one.
    void clearFlags() { shell().isVideoCompleted = shell().isVideoFailed = false; }
};

TEST_F(AdvertManagersTest, FullScreenRequestsSkipTheFirstThenAlternateNetworkAndVideo) {
    start();
    using K = vt::OverlayKind;
    // Indexed by request: number 0 is swallowed, 1 and 3 belong to the advert network, 2 and 4 to
    // the video network.
    const std::optional<K> expected[] = {std::nullopt, K::InterstitialAdvert, K::VideoAdvert, K::InterstitialAdvert,
                                         K::VideoAdvert};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        ads().ShowInterstitialAd();
        frames(1);
        EXPECT_EQ(shown(), expected[i]);
        // closeAfter() asserts that something was closed, so it must be left out for the swallowed
        // request. For the others it also gives the network time to reload before its next turn.
        if (shown()) closeAfter(0);
    }
    EXPECT_FALSE(shell().isVideoCompleted || shell().isVideoFailed) << "full-screen adverts report nothing";
}

TEST_F(AdvertManagersTest, AnInterstitialThatNeverLoadedSendsEveryRequestToTheVideoNetwork) {
    start([](vt::ServiceSettings& s) { s.fillRate = 0; });
    ads().ShowInterstitialAd();  // swallowed
    for (int i = 0; i < 3; ++i) {
        ads().ShowInterstitialAd();
        frames(1);
        EXPECT_EQ(shown(), std::nullopt) << "no fill anywhere: nothing is shown and nothing reported";
    }
    EXPECT_FALSE(shell().isVideoCompleted || shell().isVideoFailed);
}

TEST_F(AdvertManagersTest, AFullScreenAdvertFreezesTheGameAndTheCloseRestoresVolumeAndTimeScale) {
    start();
    vt::AudioSystem& audio = engine.module<vt::AudioSystem>();
    // A volume other than full shows that the close brings back the earlier value and not a fixed
    // 1.
    audio.setMasterVolume(0.6f);
    engine.time().timeScale = 1;
    ads().ShowInterstitialAd();  // swallowed
    for (vt::OverlayKind kind : {vt::OverlayKind::InterstitialAdvert, vt::OverlayKind::VideoAdvert}) {
        ads().ShowInterstitialAd();
        frames(2);
        ASSERT_EQ(shown(), kind);
        EXPECT_EQ(audio.masterVolume(), 0.0f);
        EXPECT_EQ(engine.time().timeScale, 0.0f);
        closeAfter(0);
        EXPECT_FLOAT_EQ(audio.masterVolume(), 0.6f);
        EXPECT_EQ(engine.time().timeScale, 1.0f);
    }
}

// A screen that asks for its time scale while a full-screen advert is up (a scene started under
// an interstitial opened in its load frame) gets it when the advert closes; with no advert up the
// request applies at once.
TEST_F(AdvertManagersTest, ATimeScaleTheGameSetsUnderAFullScreenAdvertIsWhatItsCloseRestores) {
    start();
    MCAdNetworkManager::setGameTimeScale(0.5f);
    EXPECT_EQ(engine.time().timeScale, 0.5f);
    // Undoes the direct request above, so that the adverts below start from a running game.
    engine.time().timeScale = 1;
    ads().ShowInterstitialAd();  // swallowed
    for (vt::OverlayKind kind : {vt::OverlayKind::InterstitialAdvert, vt::OverlayKind::VideoAdvert}) {
        SCOPED_TRACE(int(kind));
        engine.time().timeScale = 1;
        ads().ShowInterstitialAd();
        frames(2);
        ASSERT_EQ(shown(), kind);
        // The clock already stands at 0 under the advert, so the check on the next line alone
        // proves little. The one after the close does: had the old scale been restored, it would
        // read 1.
        MCAdNetworkManager::setGameTimeScale(0);
        EXPECT_EQ(engine.time().timeScale, 0.0f);
        closeAfter(0);
        EXPECT_EQ(engine.time().timeScale, 0.0f) << "the screen beneath stays frozen";
        MCAdNetworkManager::setGameTimeScale(1);
        EXPECT_EQ(engine.time().timeScale, 1.0f) << "after the close the request applies at once";
    }
}

TEST_F(AdvertManagersTest, RewardedRequestsAlternateAndTheNetworksAdvertRaisesBothFlagsWhenWatched) {
    start();
    // Unlike full-screen requests, the first rewarded one is not swallowed.
    ads().ShowRewardedAd();
    frames(1);
    ASSERT_EQ(shown(), vt::OverlayKind::RewardedAdvert);
    EXPECT_EQ(engine.time().timeScale, 0.0f);
    closeAfter(5.2f);  // watched to the end
    EXPECT_TRUE(shell().isVideoCompleted);
    EXPECT_TRUE(shell().isVideoFailed) << "the close reports failed as well";
    EXPECT_EQ(engine.time().timeScale, 1.0f);

    clearFlags();
    ads().ShowRewardedAd();  // the network has reloaded, yet it is the video network's turn
    frames(1);
    ASSERT_EQ(shown(), vt::OverlayKind::RewardedVideoAdvert);
    closeAfter(5.2f);
    EXPECT_TRUE(shell().isVideoCompleted);
    EXPECT_FALSE(shell().isVideoFailed);

    clearFlags();
    ads().ShowRewardedAd();
    frames(1);
    EXPECT_EQ(shown(), vt::OverlayKind::RewardedAdvert);
    closeAfter(0.5f);  // closed early: no reward
    EXPECT_FALSE(shell().isVideoCompleted);
    EXPECT_TRUE(shell().isVideoFailed);
}

TEST_F(AdvertManagersTest, WithNeitherNetworkReadyARewardedRequestFailsAtOnce) {
    start([](vt::ServiceSettings& s) { s.fillRate = 0; });
    ads().ShowRewardedAd();
    // No frame has been stepped since the request, so the flag can only come from the call itself.
    EXPECT_TRUE(shell().isVideoFailed) << "set inside the request, not at a later frame";
    EXPECT_FALSE(shell().isVideoCompleted);
    frames(2);
    EXPECT_EQ(shown(), std::nullopt);
    EXPECT_FALSE(shell().isVideoCompleted);
}

// One row of the outcome table: rewarded picks the placement, watchSeconds is handed to
// closeAfter(), and the last two are the flags expected after the close.
struct VideoOutcome {
    const char* name;
    bool rewarded;
    float watchSeconds;
    bool completed;
    bool failed;
};

// GoogleTest finds this by argument-dependent lookup and prints the name in failure messages;
// otherwise it would dump the bytes of the struct.
void PrintTo(const VideoOutcome& c, std::ostream* out) { *out << c.name; }

class VideoOutcomeTest : public AdvertManagersTest, public ::testing::WithParamInterface<VideoOutcome> {};

TEST_P(VideoOutcomeTest, OnlyTheRewardedPlacementReportsItsOutcome) {
    const VideoOutcome& c = GetParam();
    start();
    vt::AudioSystem& audio = engine.module<vt::AudioSystem>();
    audio.setMasterVolume(0.8f);
    if (c.rewarded)
        video().ShowRewardedAd();
    else
        video().ShowInterstitialAd();
    frames(1);
    ASSERT_EQ(shown(), c.rewarded ? vt::OverlayKind::RewardedVideoAdvert : vt::OverlayKind::VideoAdvert);
    EXPECT_EQ(audio.masterVolume(), 0.0f);
    closeAfter(c.watchSeconds);
    EXPECT_EQ(shell().isVideoCompleted, c.completed);
    EXPECT_EQ(shell().isVideoFailed, c.failed);
    EXPECT_FLOAT_EQ(audio.masterVolume(), 0.8f);
    EXPECT_EQ(engine.time().timeScale, 1.0f);
}

// The last argument turns each row's name into the test's suffix, so names must be unique and free
// of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Cases, VideoOutcomeTest,
                         ::testing::Values(VideoOutcome{"RewardedSkipped", true, 1.0f, false, true},
                                           VideoOutcome{"RewardedFinished", true, 5.2f, true, false},
                                           VideoOutcome{"FullScreenVideo", false, 0.0f, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdvertManagersTest, AFullScreenVideoAfterARewardedOneReportsNothing) {
    start();
    video().ShowRewardedAd();
    frames(1);
    closeAfter(5.2f);
    // The finished rewarded advert has raised the completed flag, which would otherwise fail the
    // last check.
    clearFlags();
    video().ShowInterstitialAd();
    frames(1);
    ASSERT_EQ(shown(), vt::OverlayKind::VideoAdvert);
    // Watched as long as the rewarded one, so that a placement remembered from the earlier request
    // would show up as a completed flag.
    closeAfter(5.2f);
    EXPECT_FALSE(shell().isVideoCompleted || shell().isVideoFailed);
}

TEST_F(AdvertManagersTest, AnUnsupportedVideoNetworkIsNotStartedAndItsRewardedRequestsFail) {
    // start() is not used, since only the video manager's Setup matters here and nothing is
    // expected to load.
    configure([](vt::ServiceSettings& s) { s.videoNetworkSupported = false; });
    video().Setup();
    EXPECT_FALSE(services.videoNetwork().isInitialized());
    video().ShowRewardedAd();
    EXPECT_TRUE(shell().isVideoFailed);
}

TEST_F(AdvertManagersTest, AdvertRequestsRegisterOnlyTheTestDevice) {
    start();
    EXPECT_EQ(ads().CreateAdRequest().testDeviceIds, std::vector<std::string>{"SIMULATOR"});
    EXPECT_TRUE(services.advertNetwork().pausesAppUnderFullScreenAdverts());
}

}  // namespace
}  // namespace velotrax::testing
