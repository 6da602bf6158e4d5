// The banner, interstitial and rewarded adverts as the game's advert manager meets them.
#include <memory>

#include "services_fixture.h"

namespace vt::testing {
namespace {

using Strings = std::vector<std::string>;

// One row of the load table. The expected events stand in the order the adverts are asked to load:
// banner, interstitial, rewarded. The list needs at least one entry, because the test reads
// expected[0] as the outcome of all three adverts.
struct LoadCase {
    const char* name;
    float fill;
    const char* unit;  // null: the configured unit of that kind
    Strings expected;
};

class AdvertLoadTest : public ServicesTest, public ::testing::WithParamInterface<LoadCase> {};

// Loads finish after the delay in real time, also with the game's clock frozen under an advert.
TEST_P(AdvertLoadTest, EveryKindFinishesLoadingAfterTheDelayByTheFillRate) {
    const LoadCase& c = GetParam();
    ServiceSettings s;
    s.fillRate = c.fill;
    s.loadDelaySeconds = 0.5f;
    services.configure(s);
    engine.time().timeScale = 0;

    AdvertNetwork& network = services.advertNetwork();
    std::vector<std::shared_ptr<Advert>> adverts = {
        network.createBannerView(c.unit ? c.unit : s.bannerUnitId, BannerSize::Standard, BannerPosition::Bottom),
        network.createInterstitial(c.unit ? c.unit : s.interstitialUnitId),
        network.createRewarded(c.unit ? c.unit : s.rewardedUnitId),
    };
    // Handlers go on before load(), and the three adverts write to one list, so the comparison
    // below also pins the order of their results.
    for (auto& a : adverts) {
        a->loaded.subscribe(note("loaded"));
        a->failedToLoad.subscribe([this](const std::string& error) { heard.push_back("failed: " + error); });
        a->load(AdvertRequest{{s.testDeviceId}});
    }
    // A frame is 0.1 s, so a configured unit is silent for four frames and reports on the fifth,
    // at 0.5 s. The unknown unit skips this block: its failure has to arrive on the very first
    // frame, without waiting for the load delay.
    if (c.unit == nullptr) {
        frames(4);
        EXPECT_TRUE(heard.empty()) << "0.4 s is inside the load delay";
    }
    frames(1);
    EXPECT_EQ(heard, c.expected);
    for (auto& a : adverts) EXPECT_EQ(a->isLoaded(), c.expected[0] == "loaded");
    // Checked for each row, so the request must be kept after a failed load as well.
    EXPECT_EQ(adverts[0]->lastRequest().testDeviceIds, Strings{"SIMULATOR"});
}

// The lambda makes the row's name the suffix of the test name. GoogleTest needs these unique and
// free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Cases, AdvertLoadTest,
    ::testing::Values(LoadCase{"FullFill", 1.0f, nullptr, {"loaded", "loaded", "loaded"}},
                      LoadCase{"NoFill", 0.0f, nullptr, {"failed: no fill", "failed: no fill", "failed: no fill"}},
                      LoadCase{"UnknownUnit", 1.0f, "nobody",
                               Strings(3, "failed: unknown advert unit 'nobody'")}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ServicesTest, AHalfFillRateIsDrawnFromTheServicesOwnSeededSource) {
    // Returns one character per advert in load order, '1' for filled and '0' for not, so that two
    // runs can be compared as strings.
    auto loadsFilled = [this](uint64_t seed) {
        ServiceSettings s;
        s.fillRate = 0.5f;
        s.randomSeed = seed;
        // Configuring must also restart the draws: the second run with seed 7 has to repeat the
        // first, which has already used the source.
        services.configure(s);
        engine.random().setSeed(99);  // the game's draws must not matter
        std::vector<std::shared_ptr<InterstitialAdvert>> ads;
        for (int i = 0; i < 40; ++i) {
            ads.push_back(services.advertNetwork().createInterstitial(s.interstitialUnitId));
            engine.random().unit();
            ads.back()->load({});
        }
        frames(5);
        std::string pattern;
        for (auto& a : ads) pattern += a->isLoaded() ? '1' : '0';
        return pattern;
    };
    const std::string first = loadsFilled(7);
    EXPECT_EQ(loadsFilled(7), first);
    // Both outcomes must occur, or a source that gave the same answer each time would pass the
    // repeat check above.
    EXPECT_NE(first.find('1'), std::string::npos);
    EXPECT_NE(first.find('0'), std::string::npos);
}

class LoadedAdvertTest : public ServicesTest {
protected:
    // Loads the advert and steps 0.5 s, so the load delay in force must not be longer than that;
    // anything else on screen moves on by the same time. The check is an EXPECT because
    // GoogleTest's ASSERT macros only work in functions returning void.
    template <class T>
    std::shared_ptr<T> loaded(std::shared_ptr<T> advert) {
        advert->load({});
        frames(5);
        EXPECT_TRUE(advert->isLoaded());
        return advert;
    }
    // Subscribes after the load is over, so the list holds only what comes from showing the
    // advert.
    std::shared_ptr<RewardedAdvert> rewarded() {
        auto ad = loaded(services.advertNetwork().createRewarded(services.settings().rewardedUnitId));
        ad->opening.subscribe(note("opening"));
        ad->failedToShow.subscribe([this](const std::string& e) { heard.push_back("failedToShow: " + e); });
        ad->earnedReward.subscribe([this](const AdvertReward& r) {
            heard.push_back("earned " + std::to_string(int(r.amount)) + " " + r.type);
        });
        ad->closed.subscribe(note("closed"));
        return ad;
    }
    std::shared_ptr<InterstitialAdvert> interstitial() {
        auto ad = loaded(services.advertNetwork().createInterstitial(services.settings().interstitialUnitId));
        ad->opened.subscribe(note("opened"));
        ad->closed.subscribe(note("closed"));
        ad->leavingApplication.subscribe(note("leaving"));
        return ad;
    }
};

TEST_F(LoadedAdvertTest, ARewardedAdvertPaysOnlyWhenClosedAfterItsCountdown) {
    struct Case {
        int tenthsOnScreen;
        Strings expected;
    };
    for (const Case& c : {Case{20, {"opening", "closed"}}, Case{49, {"opening", "closed"}},
                          Case{50, {"opening", "earned 50 coins", "closed"}}}) {
        heard.clear();
        auto ad = rewarded();
        ad->show();
        frames(1);  // opening
        // The frame above counts as time on screen too: for 20 tenths it is 1 + 19 frames.
        frames(c.tenthsOnScreen - 1);
        const ServiceOverlay* top = services.topOverlay();
        ASSERT_NE(top, nullptr);
        EXPECT_EQ(top->kind, OverlayKind::RewardedAdvert);
        // Whole seconds left, rounded up: 20 tenths gives (50 - 20 + 9) / 10 = 3, 49 gives 10 / 10
        // = 1, and from 50 on it is 0. The advert is still unpaid while it shows 1.
        EXPECT_EQ(top->countdown(), c.tenthsOnScreen >= 50 ? 0 : (50 - c.tenthsOnScreen + 9) / 10);
        EXPECT_TRUE(services.closeOverlay());
        frames(1);
        // One tenth decides the reward: 49 closes without it, 50 pays, and the payment is heard
        // before "closed".
        EXPECT_EQ(heard, c.expected) << "after " << c.tenthsOnScreen << " tenths";
        EXPECT_FALSE(ad->isLoaded()) << "an advert shows once";
    }
}

TEST_F(LoadedAdvertTest, ShowingWhatCannotBeShownReportsWithoutAnOverlay) {
    auto first = rewarded();
    auto second = rewarded();
    first->show();
    second->show();
    frames(1);
    EXPECT_EQ(heard, (Strings{"opening", "failedToShow: another advert is on screen"}));
    // Closing raises "closed", which the next frame delivers; only then is the list cleared, so it
    // cannot mix with the refusal tested below.
    services.closeOverlay();
    frames(1);
    heard.clear();
    first->show();  // already used
    frames(1);
    EXPECT_EQ(heard, Strings{"failedToShow: advert not loaded"});
    EXPECT_EQ(services.topOverlay(), nullptr);

    auto unloaded = services.advertNetwork().createInterstitial(services.settings().interstitialUnitId);
    unloaded->opened.subscribe(note("opened"));
    unloaded->show();
    frames(1);
    EXPECT_EQ(services.topOverlay(), nullptr);
    // The count covers the whole test, so the two refused rewarded adverts added no problem; they
    // report through failedToShow instead.
    EXPECT_EQ(problems.size(), 1u) << "an interstitial shown before it loaded is a warning";
}

TEST_F(LoadedAdvertTest, EventsReachTheGameAtTheNextFrameNeverInsideTheCall) {
    auto ad = interstitial();
    heard.clear();
    ad->show();
    EXPECT_TRUE(heard.empty());
    ASSERT_NE(services.topOverlay(), nullptr) << "the overlay itself is up at once";
    frames(1);
    EXPECT_EQ(heard, Strings{"opened"});

    // What a handler starts during delivery waits for the frame after.
    auto next = services.advertNetwork().createInterstitial(services.settings().interstitialUnitId);
    // Added after the "closed" note, which is therefore heard first. The handler captures locals
    // by reference and runs inside frames(), while they are still alive.
    ad->closed.subscribe([&] {
        next->loaded.subscribe(note("next loaded"));
        next->load({});
        next->show();  // not loaded yet: refused
    });
    services.closeOverlay();
    EXPECT_EQ(heard, Strings{"opened"});
    frames(1);
    EXPECT_EQ(heard, (Strings{"opened", "closed"}));
    // The load began in the frame that delivered "closed", and that frame does not count towards
    // its delay: four more frames are 0.4 s and silent, the fifth completes it. The refused show()
    // must not cancel the load.
    frames(4);
    EXPECT_EQ(heard.size(), 2u);
    frames(1);
    EXPECT_EQ(heard.back(), "next loaded");
}

TEST_F(LoadedAdvertTest, AnOverlayClosesByItsControlByAutoCloseOrGoesWithItsAdvert) {
    auto ad = interstitial();
    ad->show();
    // A copy, because it is compared with nothing but used for a press after other calls on the
    // overlay.
    const OverlayRect close = services.topOverlay()->closeControl;
    // The press is taken and raises "leaving", but the overlay stays up until its close control is
    // pressed.
    EXPECT_TRUE(services.pressOverlay({320, 568}));  // the advert itself
    EXPECT_NE(services.topOverlay(), nullptr);
    EXPECT_TRUE(services.pressOverlay({close.x + 1, close.y + 1}));
    EXPECT_EQ(services.topOverlay(), nullptr);
    frames(1);
    EXPECT_EQ(heard, (Strings{"opened", "leaving", "closed"}));

    ServiceSettings s;
    s.autoCloseSeconds = 1.0f;
    services.configure(s);
    heard.clear();
    auto timed = interstitial();
    timed->show();
    // Ten frames are 1.0 s. The overlay must close and "closed" must be delivered within the
    // tenth, as no further frame follows.
    frames(10);
    EXPECT_EQ(services.topOverlay(), nullptr);
    EXPECT_EQ(heard, (Strings{"opened", "closed"}));

    heard.clear();
    auto gone = interstitial();
    gone->show();
    // Destroyed before any frame ran, so "opened" is still waiting and has to be dropped along
    // with the overlay.
    gone->destroy();
    frames(1);
    EXPECT_EQ(services.topOverlay(), nullptr);
    EXPECT_TRUE(heard.empty()) << "a destroyed advert raises nothing more";
    EXPECT_FALSE(services.pressOverlay({0, 0}));
}

TEST_F(LoadedAdvertTest, BannerAndRectangleShareOneSlot) {
    const ServiceSettings& s = services.settings();
    AdvertNetwork& network = services.advertNetwork();
    auto banner = network.createBannerView(s.bannerUnitId, BannerSize::Standard, BannerPosition::Bottom);
    banner->load({});
    EXPECT_EQ(network.bannerOnScreen(), nullptr) << "not on screen before it loads";
    frames(5);
    ASSERT_EQ(network.bannerOnScreen(), banner);
    EXPECT_EQ(banner->frame().height, 100.0f);

    // Creating the second view is enough to destroy the first and empty the slot, even though the
    // new one has not loaded yet.
    auto rectangle = network.createBannerView(s.bannerUnitId, BannerSize::MediumRectangle, BannerPosition::Bottom);
    EXPECT_TRUE(banner->isDestroyed());
    EXPECT_EQ(network.bannerOnScreen(), nullptr);
    banner->loaded.subscribe(note("old view loaded"));
    // If this load went through, its note would fail the empty-list check at the end, or the old
    // view would take the slot back.
    banner->load({});  // a destroyed view stays gone
    rectangle->load({});
    frames(5);
    EXPECT_EQ(network.bannerOnScreen(), rectangle);
    // A bottom view starts at y = 0, so y counts upwards from the lower edge.
    EXPECT_EQ(rectangle->frame().y, 0.0f);
    rectangle->destroy();
    EXPECT_EQ(network.bannerOnScreen(), nullptr);
    EXPECT_TRUE(heard.empty());
}

}  // namespace
}  // namespace vt::testing
