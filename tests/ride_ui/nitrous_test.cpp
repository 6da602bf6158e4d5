// The nitrous gauge: reserve from the store, the 1-unit threshold, burning and clamping, the
// three-digit counter, frozen time, and its writers (pickups and close calls).
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "platform/core/engine.h"
#include "platform/physics/physics.h"
#include "platform/prefs/preferences.h"
#include "platform/ui/text3d.h"
#include "ride/CloseCall.h"
#include "ride/playerBIKEControl.h"
#include "ride_ui/NitrousIndicator.h"
#include "ride_ui/UIControl.h"
#include "shell/PrefsKeys.h"

namespace velotrax {
namespace {

// Drives the nitrous gauge through its static reserve, its on flag and single engine frames, then
// reads the boost factor, the counter text and the bar. Enabling the gauge loads the reserve from
// the store, so tests that want another value write the static after the build. A burning frame
// lowers the reserve, caps it at 100 and sets the boost to 1.8, until the reserve is down to 1 or
// less and the boost returns to 1. Pickups and close calls change the same static from outside and
// are tested against the same display.
constexpr float kFrame = 1.0f / 60.0f;

class Gauge : public ::testing::Test {
protected:
    // The reserve and the boost factor are static, so they are cleared before the gauge is built
    // and reads them.
    Gauge() {
        NitrousIndicator::resetProcessState();
        playerBIKEControl::resetProcessState();
        UIControl::resetProcessState();
    }
    // Builds the gauge (its enable reads the store); no frame is stepped.
    NitrousIndicator& makeGauge(std::optional<int> stored, bool on, float burnPerSecond) {
        // With nullopt the key stays absent, which is a different case from a stored zero.
        if (stored) prefs().setInt(PrefsKeys::NitrousCount, *stored);
        engine.build([&] {
            vt::SceneObject& root = engine.createObject("NitrousGauge");
            gauge = &root.add<NitrousIndicator>();
            text = &engine.createObject("CountDown", &root).add<vt::Text3D>("");
            gauge->countDown = *text;
            gauge->isNitrousOn = on;
            gauge->nitrousDecrementSpeed = burnPerSecond;
        });
        return *gauge;
    }
    vt::PreferencesStore& prefs() { return engine.module<vt::Preferences>().store(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.step(kFrame);
    }
    vt::Engine engine;
    NitrousIndicator* gauge = nullptr;
    vt::Text3D* text = nullptr;
};

TEST_F(Gauge, NoStoredNitrousShowsZerosAndNeverBurns) {
    // Starts from the boosted value, so the later reading of 1 proves the gauge wrote it and did
    // not just find it there.
    playerBIKEControl::isDoubleSpeed = 1.8f;
    makeGauge(std::nullopt, true, 2);
    EXPECT_EQ(NitrousIndicator::Static.get(), gauge);
    EXPECT_EQ(text->text, "000");
    // The gauge was built switched on, yet an empty reserve turns it off before any frame has run.
    EXPECT_FALSE(gauge->isNitrousOn);
    EXPECT_EQ(playerBIKEControl::isDoubleSpeed, 1.0f);
    frames(5);
    EXPECT_EQ(playerBIKEControl::isDoubleSpeed, 1.0f);
    EXPECT_EQ(NitrousIndicator::NitrousCount, 0.0f);
}

TEST_F(Gauge, AReserveOfOneOrLessCountsAsSpent) {
    struct Case {
        float reserve;
        bool burns;
    };
    // The limit itself counts as spent: 1.0 does not burn, 1.01 does.
    const Case cases[] = {{0.5f, false}, {1.0f, false}, {1.01f, true}, {40.0f, true}};
    for (const Case& c : cases) {
        NitrousIndicator::resetProcessState();
        vt::Engine local;
        NitrousIndicator& g = local.build([&]() -> NitrousIndicator& {
            vt::SceneObject& o = local.createObject("NitrousGauge");
            auto& made = o.add<NitrousIndicator>();
            made.countDown = o.add<vt::Text3D>("");
            made.nitrousDecrementSpeed = 0;  // the threshold alone, no burn
            return made;
        });
        // Reserve and flag are set after the build, because enabling would overwrite the reserve
        // from the store and switch the flag off for lack of nitrous.
        NitrousIndicator::NitrousCount = c.reserve;
        g.isNitrousOn = true;
        playerBIKEControl::isDoubleSpeed = 1;
        local.step(kFrame);
        EXPECT_EQ(g.isNitrousOn, c.burns) << c.reserve;
        EXPECT_EQ(playerBIKEControl::isDoubleSpeed, c.burns ? 1.8f : 1.0f) << c.reserve;
    }
}

TEST_F(Gauge, BurningFromFiveAtTwoPerSecondEndsAfterAboutTwoSecondsAndKeepsTheLeftover) {
    makeGauge(5, true, 2);
    int frame = 0;
    // From 5 down to the limit of 1 is 4 units, which at 2 units per second takes 2 s or about 120
    // frames. The cap of 600 frames keeps a gauge that fails to stop from hanging the test.
    while (gauge->isNitrousOn && frame < 600) {
        engine.step(kFrame);
        ++frame;
        // The frame that runs out has already put the boost back to 1, so it is left out of the
        // check.
        if (gauge->isNitrousOn) {
            ASSERT_EQ(playerBIKEControl::isDoubleSpeed, 1.8f) << "frame " << frame;
        }
    }
    EXPECT_NEAR(frame * kFrame, 2.0f, kFrame + 1e-4f);
    EXPECT_EQ(playerBIKEControl::isDoubleSpeed, 1.0f) << "back to 1 in the frame it ran out";
    const float left = NitrousIndicator::NitrousCount;
    EXPECT_LE(left, 1.0f);
    // One frame burns 2/60, about 0.033, so the leftover can lie at most that far below 1: between
    // roughly 0.967 and 1.
    EXPECT_GT(left, 1.0f - 2 * kFrame - 1e-4f);
    frames(30);
    EXPECT_EQ(NitrousIndicator::NitrousCount, left) << "the fraction stays";
    // The leftover of about 0.97 rounds to 1, so the counter reads 001 although the gauge counts
    // as spent.
    EXPECT_EQ(text->text, "001");
    EXPECT_EQ(prefs().getInt(PrefsKeys::NitrousCount), 5) << "burning never lowers the stored count";
}

TEST_F(Gauge, APickupCanPassOneHundredUntilTheNextBurningFrameClampsIt) {
    for (bool burning : {false, true}) {
        NitrousIndicator::resetProcessState();
        vt::Engine local;
        vt::Text3D* shown = nullptr;
        NitrousIndicator& g = local.build([&]() -> NitrousIndicator& {
            vt::SceneObject& o = local.createObject("NitrousGauge");
            auto& made = o.add<NitrousIndicator>();
            shown = &o.add<vt::Text3D>("");
            made.countDown = *shown;
            made.nitrousDecrementSpeed = 2;
            return made;
        });
        vt::Text3D& t = *shown;
        // 95 + 30 gives 125. The counter shows that at once, an idle frame leaves it alone, and a
        // burning frame cuts it to exactly 100, so the cap is applied after the burn.
        NitrousIndicator::NitrousCount = 95;
        g.isNitrousOn = burning;
        // What the bike does on an "InstantNitrous" pickup.
        NitrousIndicator::NitrousCount += 30;
        NitrousIndicator::Static->UpdateNitrousDisplay();
        EXPECT_EQ(t.text, "125") << burning;
        local.step(kFrame);
        EXPECT_EQ(NitrousIndicator::NitrousCount, burning ? 100.0f : 125.0f) << burning;
        EXPECT_EQ(t.text, burning ? "100" : "125") << burning;
    }
}

TEST_F(Gauge, ACloseCallAddsAUnitOnlyBelowOneHundred) {
    makeGauge(0, false, 0);
    vt::SceneObject& zone = engine.createObject("CloseCallZone");
    auto& closeCall = zone.add<CloseCall>();
    vt::SceneObject& bike = engine.createObject("Bike");
    // The close call is triggered by a direct call with a collider tagged as the player, so no
    // physics contact is needed.
    bike.setTag("Player");
    auto& bikeCollider = bike.add<vt::BoxCollider>();
    struct Case {
        float before, after;
        const char* shown;
    };
    // The limit is tested before adding and the sum is not capped: 99.5 is below 100 and becomes
    // 100.5, which the counter rounds to 100. At 100 or 120 nothing is added.
    const Case cases[] = {{100, 100, "100"}, {120, 120, "120"}, {99.5f, 100.5f, "100"}, {0, 1, "001"}};
    for (const Case& c : cases) {
        NitrousIndicator::NitrousCount = c.before;
        closeCall.onTriggerEntered(bikeCollider);
        EXPECT_EQ(NitrousIndicator::NitrousCount, c.after) << c.before;
        EXPECT_EQ(text->text, c.shown) << c.before;
    }
}

TEST_F(Gauge, CounterRoundsTiesToEvenAndPadsToThreeDigits) {
    makeGauge(0, false, 0);
    struct Case {
        float value;
        const char* padded;
        const char* plain;
    };
    // Halves go to the even neighbour, so 2.5 shows 2 and 3.5 shows 4. Padding sets a minimum
    // width, so longer numbers such as 1000 are not cut.
    const Case cases[] = {
        {2.5f, "002", "2"},   {3.5f, "004", "4"},   {7, "007", "7"},          {30.4f, "030", "30"},
        {99.6f, "100", "100"}, {1000, "1000", "1000"}, {123456, "123456", "123456"},
    };
    for (const Case& c : cases) {
        NitrousIndicator::NitrousCount = c.value;
        gauge->UpdateNitrousDisplay();
        EXPECT_EQ(text->text, c.padded) << c.value;
        // ChangeTextValue rounds the same way but writes the number without leading zeros.
        gauge->ChangeTextValue(c.value);
        EXPECT_EQ(text->text, c.plain) << c.value;
    }
}

TEST_F(Gauge, FrozenTimeKeepsTheReserveButStillWritesTheBoost) {
    makeGauge(50, true, 2);
    engine.time().timeScale = 0;
    frames(2);
    const float reserve = NitrousIndicator::NitrousCount;
    // Clearing the boost by hand shows that the gauge writes 1.8 again while time stands still,
    // even though no reserve is used.
    playerBIKEControl::isDoubleSpeed = 1;
    frames(30);
    EXPECT_EQ(NitrousIndicator::NitrousCount, reserve);
    EXPECT_GT(reserve, 49.9f);
    EXPECT_EQ(playerBIKEControl::isDoubleSpeed, 1.8f);
    EXPECT_TRUE(gauge->isNitrousOn);
}

TEST_F(Gauge, EachEnableStartsAgainFromTheStoredCount) {
    makeGauge(40, false, 0);
    // This 3 is lost on purpose: reactivating the object loads the stored 40 over it.
    NitrousIndicator::NitrousCount = 3;
    gauge->object().setActive(false);
    gauge->object().setActive(true);
    EXPECT_EQ(NitrousIndicator::NitrousCount, 40.0f);
    EXPECT_EQ(text->text, "040");
}

TEST_F(Gauge, TheBarShowsTheReserve) {
    // At 20 units per second the 60 frames below burn from 80 to about 60. The reserve stays well
    // above the limit, so the bar must shrink in every frame of the loop.
    makeGauge(80, true, 20);
    vt::SceneObject& bar = engine.createObject("Bar", &gauge->object());
    gauge->bar = bar;
    // An empty gauge hides its bar and leaves the scale above zero, so a hidden bar is read as a
    // share of 0.
    const auto shown = [&] { return bar.activeSelf() ? bar.localScale().x : 0.0f; };
    gauge->UpdateNitrousDisplay();
    EXPECT_NEAR(shown(), 0.8f, 1e-5);
    // Burning, it shrinks frame by frame with the reserve, until spent.
    float last = shown();
    for (int i = 0; i < 60; ++i) {
        frames(1);
        EXPECT_NEAR(shown(), NitrousIndicator::NitrousCount / 100, 1e-5);
        EXPECT_LT(shown(), last);
        last = shown();
    }
    struct Case {
        float reserve;
        float share;
    };
    // Past 100 (a pickup) it stays full; spent, empty, and so a reserve that is not a number.
    for (Case c : {Case{125, 1}, Case{50, 0.5f}, Case{0, 0}, Case{std::nanf(""), 0}, Case{-3, 0}}) {
        // The share is the reserve divided by 100 and held between 0 and 1: 125 gives 1, 50 gives
        // 0.5 and -3 gives 0.
        NitrousIndicator::NitrousCount = c.reserve;
        gauge->UpdateNitrousDisplay();
        EXPECT_NEAR(shown(), c.share, 1e-5) << c.reserve;
        EXPECT_GT(bar.localScale().x, 0) << c.reserve;  // hidden rather than squashed flat
    }
}

TEST_F(Gauge, ExitAnimationTurnsTheScalerAndSlidesTheGaugeOff) {
    makeGauge(10, false, 0);
    vt::SceneObject& scaler = engine.createObject("Scaler", &gauge->object());
    gauge->scaler = scaler;
    // Starts away from both target coordinates, so reaching x -20 and y 0 shows that the slide
    // changes both.
    gauge->object().setPosition({4, 2, 0});
    gauge->timerDone();
    // 61 frames is one more than a second, which leaves room for the animation's last update.
    frames(61);
    EXPECT_NEAR(gauge->object().position().x, -20, 1e-4);
    EXPECT_NEAR(gauge->object().position().y, 0, 1e-4);
    // Half a turn may be reported as 180 or -180 degrees, hence the absolute value.
    EXPECT_NEAR(std::abs(scaler.eulerAngles().z), 180, 1e-2);
}

}  // namespace
}  // namespace velotrax
