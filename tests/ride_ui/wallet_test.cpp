// The coin wallet and the saturation rule of stored totals: a fresh install, negative totals,
// the cache against the store, clearing the whole store, the G key, and totals that would leave
// the 32-bit range.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/prefs/preferences.h"
#include "platform/ui/text3d.h"
#include "ride_ui/TotalCoins.h"
#include "shell/CoinTotals.h"
#include "shell/PrefsKeys.h"

namespace velotrax {
namespace {

// Tests the saturating addition on its own, then the wallet that uses it, comparing three places:
// the stored total, the wallet's cached copy and the text. The wallet reads the store when it
// starts, in its first frame, so tests fill the store first and step once before looking. Its
// operations work from the stored total and then refresh the cache and the text, while a direct
// write to the store leaves both stale. Captured log lines show how often a total was clamped.
constexpr float kFrame = 1.0f / 60.0f;
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();

// Collects log lines for as long as it lives and keeps them off stderr. The sink refers to this
// object, so the destructor removes it before the lines are destroyed.
class LogLines {
public:
    LogLines() {
        vt::setLogToStderr(false);
        id_ = vt::addLogSink([this](vt::LogLevel, std::string_view line) { lines.emplace_back(line); });
    }
    ~LogLines() {
        vt::removeLogSink(id_);
        vt::setLogToStderr(true);
    }
    std::vector<std::string> lines;

private:
    int id_ = 0;
};

TEST(CoinTotals, AdditionsAreKeptInsideTheStoredRangeWithOneLineWhenClamped) {
    struct Case {
        int32_t total;
        int64_t amount;
        int32_t result;
        bool clamps;
    };
    // The amounts are 64-bit so that a 32-bit value can be negated without overflow: minus kMin is
    // 2147483648, and added to kMin it gives exactly 0 with no clamping. Landing on an edge, as in
    // kMax - 5 + 5, is not a clamp, but one more is. The last two rows use the widest amounts, for
    // which even a 64-bit sum has to be kept within bounds.
    const Case cases[] = {
        {0, 25, 25, false},
        {10, -20, -10, false},
        {kMax - 5, 5, kMax, false},
        {kMax - 5, 6, kMax, true},
        {kMin + 1, -2, kMin, true},
        {kMin, -int64_t(kMin), 0, false},  // a deduction of the most negative 32-bit amount
        {5, std::numeric_limits<int64_t>::max(), kMax, true},
        {-5, std::numeric_limits<int64_t>::min(), kMin, true},
    };
    for (const Case& c : cases) {
        LogLines log;
        EXPECT_EQ(addToStoredTotal(c.total, c.amount, "TotalCoins"), c.result) << c.total << " + " << c.amount;
        // Asserted, because the next check reads the first line and there has to be one.
        ASSERT_EQ(log.lines.size(), c.clamps ? 1u : 0u) << c.total << " + " << c.amount;
        if (c.clamps) {
            EXPECT_NE(log.lines[0].find("\"TotalCoins\""), std::string::npos) << log.lines[0];
        }
    }
}

class Wallet : public ::testing::Test {
protected:
    Wallet() { TotalCoins::resetProcessState(); }
    // The published instance is static, so it is cleared again after the test and no later test
    // finds a wallet whose engine is gone.
    ~Wallet() override { TotalCoins::resetProcessState(); }
    // Without a text the wallet's reference stays unset, which is the case the last test needs.
    TotalCoins& make(bool withText = true) {
        return engine.build([&]() -> TotalCoins& {
            vt::SceneObject& o = engine.createObject("Wallet");
            auto& w = o.add<TotalCoins>();
            if (withText) {
                text = &o.add<vt::Text3D>("scene");
                w.coinsTxt = *text;
            }
            return w;
        });
    }
    vt::PreferencesStore& prefs() { return engine.module<vt::Preferences>().store(); }
    // Reads the store itself and not the wallet's cache, so the two can be told apart. A missing
    // key reads as 0.
    int32_t stored() { return prefs().getInt(PrefsKeys::TotalCoins, 0); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.step(kFrame);
    }
    vt::Engine engine;
    vt::Text3D* text = nullptr;
};

TEST_F(Wallet, AFreshInstallShowsZeroOnceStarted) {
    TotalCoins& w = make();
    EXPECT_FALSE(TotalCoins::staticInstance) << "published when it starts";
    EXPECT_EQ(text->text, "scene");
    frames(1);
    EXPECT_EQ(TotalCoins::staticInstance.get(), &w);
    EXPECT_EQ(w.getCoinCount(), 0);
    EXPECT_EQ(w.totalCoins, 0);
    EXPECT_EQ(text->text, "0");
    EXPECT_FALSE(prefs().hasKey(PrefsKeys::TotalCoins)) << "starting writes nothing";
}

TEST_F(Wallet, DeductingMoreThanTheTotalGoesNegative) {
    prefs().setInt(PrefsKeys::TotalCoins, 300);
    TotalCoins& w = make();
    frames(1);
    EXPECT_EQ(text->text, "300");
    w.deductCoins(1000);
    EXPECT_EQ(stored(), -700);
    EXPECT_EQ(w.totalCoins, -700);
    EXPECT_EQ(text->text, "-700");
    // Adding 700 to -700 gives 0, so a debt is paid off like an ordinary sum and not dropped
    // first.
    w.AddCoins(700);
    EXPECT_EQ(text->text, "0");
}

TEST_F(Wallet, TheCacheFollowsOnlyTheWalletsOwnOperations) {
    prefs().setInt(PrefsKeys::TotalCoins, 100);
    TotalCoins& w = make();
    frames(1);
    // The end-of-run screen credits the store directly.
    prefs().setInt(PrefsKeys::TotalCoins, 125);
    EXPECT_EQ(w.totalCoins, 100);
    EXPECT_EQ(text->text, "100");
    EXPECT_EQ(w.getCoinCount(), 125);
    // Adding nothing still reads the store again: the result is 125 and not the cached 100, so
    // credits made elsewhere are not overwritten.
    w.AddCoins(0);
    EXPECT_EQ(w.totalCoins, 125);
    EXPECT_EQ(text->text, "125");
}

TEST_F(Wallet, ClearingErasesEveryKeyOfEverySubsystem) {
    prefs().setInt(PrefsKeys::TotalCoins, 5000);
    prefs().setInt(PrefsKeys::TOTAL_COIN, 70);
    prefs().setInt(PrefsKeys::MUSIC, 0);
    prefs().setInt(PrefsKeys::isBIKEPurchased(3), 1);
    prefs().setInt(PrefsKeys::NitrousCount, 40);
    prefs().setFloat(PrefsKeys::BestDistance, 812.5f);
    // This key belongs to no subsystem, so an empty store afterwards means the whole store was
    // wiped and not a list of known keys.
    prefs().setString("unknown", "kept by nobody");
    TotalCoins& w = make();
    frames(1);
    w.ClearCoins();
    EXPECT_TRUE(prefs().values().empty());
    EXPECT_EQ(w.totalCoins, 0);
    EXPECT_EQ(text->text, "0");
}

TEST_F(Wallet, TheGKeyAddsAThousandPerPress) {
    TotalCoins& w = make();
    frames(1);
    auto& input = engine.module<vt::Input>();
    // The release needs a frame of its own so that the next press counts as a new one. Three
    // presses held for five frames each add 3000, where counting held frames would give far more.
    for (int i = 0; i < 3; ++i) {
        input.pressKey(vt::Key::G);
        frames(5);  // held: counts once
        input.releaseKey(vt::Key::G);
        frames(1);
    }
    EXPECT_EQ(stored(), 3000);
    EXPECT_EQ(w.totalCoins, 3000);
    EXPECT_EQ(text->text, "3000");
}

TEST_F(Wallet, TotalsStopAtTheEdgesOfTheStoredRange) {
    LogLines log;
    prefs().setInt(PrefsKeys::TotalCoins, kMax - 10);
    TotalCoins& w = make();
    frames(1);
    // kMax - 10 + 1000 would pass the edge by 990, so the total stops at kMax.
    w.AddCoins(1000);
    EXPECT_EQ(stored(), kMax);
    EXPECT_EQ(text->text, std::to_string(kMax));
    w.deductCoins(kMin);  // a deduction of the most negative amount is a huge credit
    EXPECT_EQ(stored(), kMax);
    // Written straight to the store: the deduction that follows starts from kMin + 10 and not from
    // the cached kMax.
    prefs().setInt(PrefsKeys::TotalCoins, kMin + 10);
    w.deductCoins(1000);
    EXPECT_EQ(stored(), kMin);
    // One line for each of the three clamped operations: the credit, the negative deduction and
    // the last deduction.
    EXPECT_EQ(log.lines.size(), 3u);
}

TEST_F(Wallet, AWalletWithoutItsTextStillPays) {
    LogLines log;
    prefs().setInt(PrefsKeys::TotalCoins, 500);
    TotalCoins& w = make(false);
    frames(1);
    w.deductCoins(200);
    EXPECT_EQ(stored(), 300);
    EXPECT_EQ(w.totalCoins, 300);
    EXPECT_FALSE(log.lines.empty());
    // Looks at the last line, since the deduction has to report the missing text even though the
    // coins were booked.
    EXPECT_NE(log.lines.back().find("no coinsTxt"), std::string::npos) << log.lines.back();
}

}  // namespace
}  // namespace velotrax
