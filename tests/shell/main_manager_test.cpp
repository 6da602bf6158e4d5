// The shell manager: score labels, the end popup with the high-score rule, the tutorial on the
// first three runs, the vehicle buttons' layout, the banner slot and the accessor.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/prefs/preferences.h"
#include "platform/services/platform_services.h"
#include "platform/ui/label.h"
#include "platform/ui/sprite.h"
#include "ride/GamePlayController.h"
#include "services/MCAdNetworkManager.h"
#include "services/MCGameServicesManager.h"
#include "services/MCVideoAdsManager.h"
#include "shell/MainManager.h"
#include "shell/PrefsKeys.h"

namespace velotrax {
namespace {

// Waits in these tests are counted in steps of this length, so at a time scale of 1 a call to
// frames(180) covers three seconds of game time.
constexpr float kFrame = 1.0f / 60.0f;

// These classes keep state that outlives an engine. It is cleared before the scene is built and
// again after the test, so neither a leftover from an earlier test nor one from this test can
// reach another.
void resetAll() {
    MainManager::resetProcessState();
    MCAdNetworkManager::resetProcessState();
    MCVideoAdsManager::resetProcessState();
    MCGameServicesManager::resetProcessState();
    GamePlayController::resetProcessState();
}

// A shell scene reduced to what the manager touches: its widgets, two audio sources and a run
// controller kept inactive (only its spawn schedules are read here).
class ShellTest : public ::testing::Test {
protected:
    // The order matters: the process state is cleared first, then the log sink is attached, and
    // only then is the scene built, so lines logged during the build and the first frame are
    // captured too.
    ShellTest() {
        resetAll();
        sink = vt::addLogSink([this](vt::LogLevel, std::string_view line) { lines.emplace_back(line); });
        vt::setLogToStderr(false);
        engine.build([&] { buildScene(); });
        engine.step(kFrame);  // the manager starts the service managers and the banner
    }
    ~ShellTest() override {
        // The sink's lambda writes into lines through this, so it has to go before the members are
        // destroyed. The engine is still alive here, and whatever it logs while being torn down no
        // longer reaches the vector.
        vt::removeLogSink(sink);
        vt::setLogToStderr(true);
        resetAll();
    }

    vt::SceneObject& widget(const char* name, bool active = true) {
        vt::SceneObject& o = engine.createObject(name);
        o.setActive(active);
        return o;
    }
    vt::Label& labelOn(vt::SceneObject& o) { return o.add<vt::Label>(); }

    // All references are filled in while the engine is still building, so they are in place before
    // the first step starts the manager.
    void buildScene() {
        vt::SceneObject& holder = engine.createObject("Shell Manager");
        mm = &holder.add<MainManager>();
        mm->strScore = "SCORE";
        mm->strBestScore = "BEST SCORE: ";
        mm->strLang = "English";
        mm->m_Black = widget("Black", false);
        // The score object starts visible while the popup parts start hidden, so a change in
        // either direction at game over can be seen.
        mm->m_ScoreObject = widget("Score");
        mm->lblScore = labelOn(*mm->m_ScoreObject);
        mm->m_CoinText = widget("CoinText");
        labelOn(*mm->m_CoinText);
        mm->m_Endpopup = widget("Endpopup", false);
        mm->m_HighscoreObject = widget("Label - Highscore", false);
        mm->m_BestscoreObject = widget("Bestscore", false);
        mm->m_EndEffectObject = widget("EndEffect", false);
        mm->lblEndScore = labelOn(widget("EndScore"));
        mm->lblBestScore = labelOn(widget("BestScore"));
        mm->m_Tutorial = widget("Tutorial", false);
        for (int i = 0; i < 6; ++i) {
            vt::SceneObject& b = widget(("btn_use" + std::to_string(i + 1)).c_str(), false);
            // Each button gets its own x and a z of 7, so the layout test can tell that
            // UpdateItems changes only y. The third button, for example, starts at (200, 0, 7).
            b.setLocalPosition({100.0f * i, 0, 7});
            b.add<vt::Sprite>("buy_English");
            mm->UseArray[i] = b;
        }
        vt::SceneObject& audio = engine.createObject("Audio");
        music = &audio.add<vt::AudioSource>();
        sound = &audio.add<vt::AudioSource>();
        mm->m_MusicSource = music;
        mm->m_SoundSource = sound;
        // 4410 samples at 44100 per second on one channel make a clip of a tenth of a second.
        mm->m_EndSound = vt::AudioClip::fromFloat("end", std::vector<float>(4410, 0.1f), 44100, 1);
        vt::SceneObject& controllerObject = engine.createObject("GameController");
        controller = &controllerObject.add<GamePlayController>();
        controllerObject.setActive(false);
        mm->m_GamePlayController = controller;
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.step(kFrame);
    }
    vt::PreferencesStore& prefs() { return engine.module<vt::Preferences>().store(); }
    vt::PlatformServices& services() { return engine.module<vt::PlatformServices>(); }
    bool logged(std::string_view line) const { return std::find(lines.begin(), lines.end(), line) != lines.end(); }
    // The coin schedule stands for the whole start of a run: it is absent while the tutorial holds
    // the run back and present once the run has begun.
    bool runBegun() const { return controller->isScheduled("generateCoins"); }

    vt::Engine engine;
    // The raw pointers refer to components owned by the engine's scene. They hold only while their
    // object exists, and the accessor test destroys the manager's object on purpose.
    MainManager* mm = nullptr;
    GamePlayController* controller = nullptr;
    vt::AudioSource* music = nullptr;
    vt::AudioSource* sound = nullptr;
    std::vector<std::string> lines;
    // The handle from addLogSink, kept because the destructor needs it to remove the same sink.
    int sink = 0;
};

TEST_F(ShellTest, SetScoreShowsTenPointsPerCoinAndTheStoredTotalPlusTheRunsCoins) {
    mm->iTotalCoin = 30;
    mm->SetScore(12);
    // Twelve coins at ten points each give 120, and the counter shows the stored 30 plus the run's
    // 12, which is 42.
    EXPECT_EQ(mm->iScore, 120);
    EXPECT_EQ(mm->lblScore->text, "SCORE: 120");
    EXPECT_EQ(mm->m_CoinText->get<vt::Label>()->text, "42");
    EXPECT_EQ(mm->iTotalCoin, 30) << "the total itself changes only at game over";

    // The product is taken in 32 bits before widening.
    mm->SetScore(300000000);
    // 300,000,000 times 10 is 3,000,000,000, above the 32-bit limit of 2,147,483,647. Wrapping
    // takes off 4,294,967,296 and leaves -1,294,967,296, which is then stored in the wider field.
    EXPECT_EQ(mm->iScore, -1294967296LL);

    // A missing score label is skipped; the coin counter still updates.
    mm->lblScore.reset();
    mm->SetScore(5);
    EXPECT_EQ(mm->iScore, 50);
    // The total is still 30, so five coins make 35.
    EXPECT_EQ(mm->m_CoinText->get<vt::Label>()->text, "35");
}

// The run is given in coins but the stored high score in points, so 30 coins against a stored 300
// is a tie.
struct HighScoreCase {
    const char* name;
    int coins;
    int storedHigh;  // 0: none stored
    bool newHigh;
    const char* bestLine;  // null: the best-score line stays hidden
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// the struct. It makes a failing case print its name instead of its raw bytes.
void PrintTo(const HighScoreCase& c, std::ostream* out) { *out << c.name; }

class GameOverTest : public ShellTest, public ::testing::WithParamInterface<HighScoreCase> {};

TEST_P(GameOverTest, ShowsTheEndPopupUnderTheHighScoreRule) {
    const HighScoreCase& c = GetParam();
    frames(2);  // the sign-in completes, so a report can reach the leaderboard
    ASSERT_TRUE(services().gameServices().isSignedIn());
    // With no stored score the key is left out altogether, so the first-run cases also cover a
    // missing preference.
    if (c.storedHigh) prefs().setInt(PrefsKeys::HIGHSCORE, c.storedHigh);
    // The manager already started in the fixture, before the preference was written, so its copy
    // in memory is set by hand to match.
    mm->iHighScore = c.storedHigh;
    mm->SetScore(c.coins);
    music->setClip(mm->m_EndSound);
    // A looping clip does not end by itself, so if the music is silent afterwards, GameOver
    // stopped it.
    music->setLoop(true);
    music->play();
    // Time is stopped beforehand so that the later check for a scale of 1 proves that GameOver
    // sets it.
    engine.time().timeScale = 0;

    mm->GameOver();

    EXPECT_TRUE(mm->m_Endpopup->activeSelf());
    EXPECT_TRUE(mm->m_Black->activeSelf());
    EXPECT_FALSE(mm->m_ScoreObject->activeSelf());
    EXPECT_EQ(mm->lblEndScore->text, std::to_string(c.coins * 10));
    EXPECT_EQ(engine.time().timeScale, 1.0f);
    EXPECT_FALSE(music->isPlaying());
    EXPECT_EQ(sound->oneShotCount(), 1);
    EXPECT_EQ(mm->m_HighscoreObject->activeSelf(), c.newHigh);
    EXPECT_EQ(mm->m_EndEffectObject->activeSelf(), c.newHigh);
    EXPECT_EQ(mm->m_BestscoreObject->activeSelf(), c.bestLine != nullptr);
    // The text is compared only when a line is expected. A null pointer must not reach the string
    // comparison.
    if (c.bestLine) {
        EXPECT_EQ(mm->lblBestScore->text, c.bestLine);
    }
    // Only a new high score is written. For example, 20 coins make 200 points, so a stored 300
    // stays, while 40 coins replace it with 400.
    EXPECT_EQ(prefs().getInt(PrefsKeys::HIGHSCORE), c.newHigh ? c.coins * 10 : c.storedHigh);
    EXPECT_EQ(mm->iHighScore, c.storedHigh) << "reloaded only at the next scene start";
    EXPECT_EQ(prefs().getInt(PrefsKeys::REVIEW), 1);

    frames(40);  // the report completes and the rectangle loads
    const auto board = services().gameServices().topEntries("Leaderboard", vt::LeaderboardTimeScope::AllTime);
    if (c.newHigh) {
        // This check ends the test on failure, because the next line reads the first entry and an
        // empty board has none.
        ASSERT_EQ(board.size(), 1u);
        EXPECT_EQ(board[0].score, c.coins * 10);
    } else {
        EXPECT_TRUE(board.empty());
    }
    // The medium rectangle replaced the banner.
    auto onScreen = services().advertNetwork().bannerOnScreen();
    ASSERT_TRUE(onScreen);
    EXPECT_EQ(onScreen->size(), vt::BannerSize::MediumRectangle);
}

// Together the cases fix the rule: a score equal to or above the stored one is new, but zero
// points never are, not even when nothing is stored and 0 would tie with 0. The names become part
// of the test names, so they use letters only.
INSTANTIATE_TEST_SUITE_P(
    Cases, GameOverTest,
    ::testing::Values(HighScoreCase{"NoCoinsNoHighScore", 0, 0, false, nullptr},
                      HighScoreCase{"NoCoinsBelowAStoredHighScore", 0, 300, false, "BEST SCORE: 300"},
                      HighScoreCase{"EqualCountsAsNew", 30, 300, true, nullptr},
                      HighScoreCase{"Below", 20, 300, false, "BEST SCORE: 300"},
                      HighScoreCase{"Above", 40, 300, true, nullptr},
                      HighScoreCase{"FirstScoreEver", 12, 0, true, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShellTest, ASecondGameOverWhileThePopupIsOpenDoesNothing) {
    mm->SetScore(12);
    mm->GameOver();
    // Fifty coins would make 500 points and beat the 120 just stored, so a second pass through
    // GameOver would show in the label, the sound count and the preference alike.
    mm->SetScore(50);
    prefs().setInt(PrefsKeys::REVIEW, 0);  // would start another review if reached
    mm->GameOver();
    EXPECT_EQ(mm->lblEndScore->text, "120");
    EXPECT_EQ(sound->oneShotCount(), 1);
    EXPECT_EQ(prefs().getInt(PrefsKeys::HIGHSCORE), 120);
    EXPECT_EQ(prefs().getInt(PrefsKeys::REVIEW), 0);
}

TEST_F(ShellTest, TheFirstThreeRunsShowTheTutorialForThreeSecondsThenStartTheRun) {
    for (int run = 0; run < 5; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        // The schedules of the previous round are removed first. Otherwise runBegun would already
        // be true before this round's tutorial has ended.
        controller->cancelScheduled();
        mm->StartGame();
        if (run >= 3) {
            EXPECT_FALSE(mm->m_Tutorial->activeSelf());
            EXPECT_TRUE(runBegun());
            // The counter stops at 3, so later runs neither raise it nor show the card.
            EXPECT_EQ(prefs().getInt(PrefsKeys::Tutorial), 3);
            continue;
        }
        EXPECT_TRUE(mm->m_Tutorial->activeSelf());
        EXPECT_EQ(prefs().getInt(PrefsKeys::Tutorial), run + 1);
        // 179 frames are just under three seconds and the two further ones below make 181, just
        // over. The pair brackets the moment when the card goes and the run begins.
        frames(179);
        EXPECT_TRUE(mm->m_Tutorial->activeSelf());
        EXPECT_FALSE(runBegun()) << "traffic and coins wait for the tutorial";
        frames(2);
        EXPECT_FALSE(mm->m_Tutorial->activeSelf());
        EXPECT_TRUE(runBegun());
    }
}

TEST_F(ShellTest, TheTutorialWaitsInGameTime) {
    engine.time().timeScale = 0;
    mm->StartGame();
    // Four seconds' worth of frames pass while time stands still, which would be enough to end the
    // tutorial if it counted frames or real time.
    frames(240);
    EXPECT_TRUE(mm->m_Tutorial->activeSelf());
    engine.time().timeScale = 1;
    frames(182);
    EXPECT_FALSE(mm->m_Tutorial->activeSelf());
}

TEST_F(ShellTest, UpdateItemsLaysOutOwnedAndSelectedVehicles) {
    mm->CarArray = {1, 0, 0, 1, 0, 0};
    mm->iSelectedCar = 3;
    mm->UpdateItems();
    // An owned vehicle's button sits 22 higher than one still for sale, and the second row of
    // three lies 144 below the first: -13 and -35 above, -157 and -179 below.
    const float y[6] = {-13, -35, -35, -157, -179, -179};
    // The selected vehicle's sprite name has no language suffix, while the other two states end in
    // the manager's language.
    const char* sprite[6] = {"select_English", "buy_English", "buy_English",
                             "selected", "buy_English", "buy_English"};
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        vt::SceneObject& b = *mm->UseArray[i];
        EXPECT_TRUE(b.activeSelf());
        EXPECT_EQ(b.localPosition(), vt::Vec3(100.0f * i, y[i], 7));
        EXPECT_EQ(b.get<vt::Sprite>()->spriteName, sprite[i]);
    }
    EXPECT_TRUE(logged("UpdateItems"));
    EXPECT_TRUE(logged("UpdateItems 5 G"));
    EXPECT_TRUE(logged("UpdateItems Done"));

    // A second pass after a purchase keeps x and z and moves the bought button up.
    mm->CarArray[4] = 1;
    mm->iSelectedCar = 0;
    mm->UpdateItems();
    // The fifth button keeps x at 400 and rises from -179 to -157 because it is now owned.
    EXPECT_EQ(mm->UseArray[4]->localPosition(), vt::Vec3(400, -157, 7));
    EXPECT_EQ(mm->UseArray[0]->get<vt::Sprite>()->spriteName, "selected");
    EXPECT_EQ(mm->UseArray[3]->get<vt::Sprite>()->spriteName, "select_English");
}

TEST_F(ShellTest, AStoredSelectionOutsideTheSixVehiclesStopsTheLayoutWithALogLine) {
    mm->CarArray = {1, 0, 0, 0, 0, 0};
    // Valid indices run from 0 to 5, so 6 is the first value past the end.
    mm->iSelectedCar = 6;
    EXPECT_THROW(mm->UpdateItems(), std::out_of_range);
    EXPECT_EQ(mm->UseArray[5]->localPosition().y, -179) << "the buttons are laid out before the stop";
    EXPECT_FALSE(logged("UpdateItems Done"));
}

TEST_F(ShellTest, TheBannerSlotHoldsOneAdvertAndEitherHideRemovesIt) {
    frames(40);  // the start-up banner has loaded
    auto& network = services().advertNetwork();
    ASSERT_TRUE(network.bannerOnScreen());
    EXPECT_EQ(network.bannerOnScreen()->size(), vt::BannerSize::Standard);

    mm->HideRectAd();
    EXPECT_FALSE(network.bannerOnScreen()) << "hiding the rectangle also removes a standard banner";

    mm->ShowRectangleAd();
    // Loading takes some frames, so each request is given 40 before the screen is checked.
    frames(40);
    ASSERT_TRUE(network.bannerOnScreen());
    EXPECT_EQ(network.bannerOnScreen()->size(), vt::BannerSize::MediumRectangle);
    mm->ShowBanner();
    frames(40);
    ASSERT_TRUE(network.bannerOnScreen());
    EXPECT_EQ(network.bannerOnScreen()->size(), vt::BannerSize::Standard);
    mm->HideBanner();
    EXPECT_FALSE(network.bannerOnScreen());
    // The wait is as long as a banner is given to load above, so one still on its way would have
    // appeared by now.
    frames(40);
    EXPECT_FALSE(network.bannerOnScreen()) << "a hide request shows nothing else";
}

TEST_F(ShellTest, TheFirstFullScreenRequestShowsNothing) {
    frames(40);  // the interstitial has loaded
    // The first request only leaves its log line. The second one below, made with the same advert
    // loaded, is the one that shows it.
    mm->ShowFullAd();
    frames(2);
    EXPECT_EQ(services().topOverlay(), nullptr);
    EXPECT_TRUE(logged("ShowFullAd"));
    mm->ShowFullAd();
    frames(2);
    ASSERT_NE(services().topOverlay(), nullptr);
    EXPECT_EQ(services().topOverlay()->kind, vt::OverlayKind::InterstitialAdvert);
}

TEST_F(ShellTest, TheAccessorFindsTheSceneManagerAndOtherwiseCreatesAPersistentOne) {
    EXPECT_EQ(&MainManager::Instance(), mm);
    // This reference reads as empty once the object is gone, which the raw pointer cannot do.
    // After the destroy call and one frame, mm must not be used again.
    const vt::Ref<MainManager> old = mm;
    engine.destroy(mm->object());
    frames(1);
    ASSERT_FALSE(old);
    MainManager& created = MainManager::Instance();
    EXPECT_EQ(created.object().name(), "Main Manager");
    EXPECT_TRUE(created.object().survivesSceneLoad());
    EXPECT_TRUE(created.bMusic);
    EXPECT_TRUE(created.bSound);
    EXPECT_FALSE(created.isVideoCompleted || created.isVideoFailed);
    // A second call has to return the manager just created and not add another.
    EXPECT_EQ(&MainManager::Instance(), &created);
}

}  // namespace
}  // namespace velotrax
