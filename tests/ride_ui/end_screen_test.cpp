// The ride kit's end-of-run screen: its timed sequence, the best-distance rule, the wallet credit
// (once per run, saturating), the advert event, a scene without sounds or camera, and the run
// controller's hand-over to it.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "../ride/bike_run_fixture.h"
#include "content/process_state.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/synth.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/prefs/preferences.h"
#include "platform/render/camera.h"
#include "platform/ui/label.h"
#include "platform/ui/text3d.h"
#include "ride/GamePlayController.h"
#include "ride_ui/EndScoreDisplayer.h"
#include "ride_ui/SoundController.h"
#include "shell/PrefsKeys.h"

namespace velotrax {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kSlack = 2.5f / 60.0f;  // a frame or two either side of a scheduled moment
// Local resting places of play again, main menu and share, in that order. They differ only in y,
// while the screen shifts the buttons along x, so a button in the wrong slot cannot pass for one
// at home.
const vt::Vec3 kHomes[3] = {{0, -2, 0}, {0, -4, 0}, {0, -6, 0}};

vt::SharedClip longClip(const char* name) {
    // Long enough to be still sounding when counted, so each play shows as one more one-shot.
    return vt::synth::toClip(name, vt::synth::tone(vt::synth::Waveform::Sine, 440, 60, 0.2f));
}

// Collects log lines while alive.
struct LogLines {
    // The sink captures this, so the object must stay where it was constructed until the
    // destructor removes the sink. Standard error is muted meanwhile and switched back on
    // afterwards, whatever its setting was before.
    LogLines() {
        vt::setLogToStderr(false);
        id = vt::addLogSink([this](vt::LogLevel, std::string_view l) { lines.emplace_back(l); });
    }
    ~LogLines() {
        vt::removeLogSink(id);
        vt::setLogToStderr(true);
    }
    // Counts lines that contain the text, not occurrences: a line holding it twice adds 1.
    int count(std::string_view part) const {
        int n = 0;
        for (auto& l : lines) n += l.find(part) != std::string::npos ? 1 : 0;
        return n;
    }
    int id;
    std::vector<std::string> lines;
};

// Chooses what the fixture builds. It goes through the constructor because the scene is assembled
// there, before a derived fixture's own body could change anything.
struct SceneParts {
    bool sounds = true;
    bool camera = true;
};

// Builds a scene around an inactive end screen. A test sets the run's results and activates the
// root through open(), then steps frames and compares texts, sounds, positions and stored values
// against the time since opening. Pointers to parts left out by SceneParts stay null.
class EndScreen : public ::testing::Test {
protected:
    explicit EndScreen(SceneParts parts = {}) {
        content::resetProcessState();
        engine.build([&] {
            if (parts.camera) {
                cameraObject = &engine.createObject("Main Camera");
                cameraObject->setTag(vt::Camera::kMainTag);
                cameraObject->add<vt::Camera>();
            }
            if (parts.sounds) {
                vt::SceneObject& s = engine.createObject("SoundController");
                // Coin hits are counted on this source and pick-up sounds on pairSource, so the
                // tests can tell the two apart by their one-shot counts.
                coinSource = &s.add<vt::AudioSource>();
                sounds = &s.add<SoundController>();
                pairSource = &engine.createObject("Fx0", &s).add<vt::AudioSource>();
                sounds->audioSources = {*pairSource, engine.createObject("Fx1", &s).add<vt::AudioSource>()};
                sounds->coinHitSound = longClip("coin");
                sounds->pickUpSound = longClip("pickup");
                background = &engine.createObject("BgSounds");
                sounds->BgSoundsObj = *background;
            }
            buildScreen();
        });
        engine.step(kFrame);  // the sound controller starts
    }

    void buildScreen() {
        root = &engine.createObject("EndScore");
        // Inactive before the component is added, so the screen does not open until its references
        // are wired and a test calls open().
        root->setActive(false);
        screen = &root->add<EndScoreDisplayer>();
        auto text = [&](const char* name) -> vt::Text3D& {
            // The placeholder text makes a later "0" proof that the screen wrote it.
            return engine.createObject(name, root).add<vt::Text3D>("placeholder");
        };
        screen->coinsText = text("Coins");
        screen->distancetext = text("Distance");
        screen->bestDistanceText = text("Best");
        const char* names[3] = {"PlayAgain", "MainMenu", "Share"};
        for (int b = 0; b < 3; ++b) {
            buttons[b] = &engine.createObject(names[b], root);
            buttons[b]->setLocalPosition(kHomes[b]);
        }
        screen->playAgainButton = *buttons[0];
        screen->mainMenuButton = *buttons[1];
        screen->FbButton = *buttons[2];
        sticker = &engine.createObject("NewSticker", root);
        sticker->setActive(false);
        // A starting size unlike the final 3, so the scale check fails if the sticker is never
        // grown.
        sticker->setLocalScale(vt::Vec3(0.2f));
        screen->NewSticker = *sticker;
    }

    // Another run's screen: a new screen object, nothing stored.
    void freshScreen() {
        engine.destroy(*root);
        frames(1);
        prefs().eraseAll();
        coinSource->stop();  // the mixer holds only so many one-shots at once
        pairSource->stop();
        // Coins are credited once per serial, so the new screen needs a new one to be paid.
        GamePlayController::runSerial += 1;
        engine.build([&] { buildScreen(); });
    }

    // The results are written before activation because the screen takes them up as it becomes
    // active; the wallet is already credited when this returns. The root has to be inactive
    // beforehand, since becoming active is what starts the sequence.
    void open(int coins, int distance) {
        GamePlayController::collectedCoinsCounts = coins;
        GamePlayController::distanceTravelled = distance;
        openedAt = engine.time().frameCount;
        root->setActive(true);
    }
    // Time is counted in whole frames, not read from a clock: 72 frames after opening is 1.2
    // seconds.
    double sinceOpen() const { return double(engine.time().frameCount - openedAt) * kFrame; }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.step(kFrame);
    }
    // Steps until `seconds` after the screen opened.
    void runTo(double seconds) {
        while (sinceOpen() + 1e-6 < seconds) engine.step(kFrame);
    }
    vt::PreferencesStore& prefs() { return engine.module<vt::Preferences>().store(); }
    bool atHome(int b) const { return glm::distance(buttons[b]->localPosition(), kHomes[b]) < 1e-4f; }
    // Compares exactly with the identity rotation the camera was created with, so a wobble that
    // ends slightly off does not count as level. Needs the camera: cameraObject is null in a scene
    // without one.
    bool cameraLevel() const { return cameraObject->rotation() == vt::Quat(1, 0, 0, 0); }

    vt::Engine engine;
    vt::SceneObject* root = nullptr;
    EndScoreDisplayer* screen = nullptr;
    vt::SceneObject* buttons[3] = {};
    vt::SceneObject* sticker = nullptr;
    vt::SceneObject* cameraObject = nullptr;
    vt::SceneObject* background = nullptr;
    SoundController* sounds = nullptr;
    vt::AudioSource* coinSource = nullptr;
    vt::AudioSource* pairSource = nullptr;
    uint64_t openedAt = 0;
};

// When each visible step of one sequence first happened, in seconds after the screen opened.
struct Timeline {
    // An empty value means the step was never seen, which a time of 0 could not express.
    std::optional<double> firstCoinHit, lastCoinHit, pickUp, distanceWithUnit, bestShown, cameraMoved, cameraBack,
        home[3], buttonsIn;
};

TEST_F(EndScreen, PlaysItsSequenceOnTheTimelineForANewBest) {
    std::vector<double> raisedAt;
    std::vector<bool> homeWhenRaised;
    // The handler notes the time of each raise and whether any button was already home. All three
    // should still be aside, as they move only after the subscribers have run.
    EndScoreDisplayer::showFullScreenAd.subscribe([&] {
        raisedAt.push_back(sinceOpen());
        homeWhenRaised.push_back(atHome(0) || atHome(1) || atHome(2));
    });

    open(20, 1234);
    // At once: the buttons step aside along their own x, the counts read "0", the sounds stop.
    EXPECT_EQ(buttons[0]->localPosition(), kHomes[0] + vt::Vec3(40, 0, 0));
    EXPECT_EQ(buttons[1]->localPosition(), kHomes[1] + vt::Vec3(-40, 0, 0));
    EXPECT_EQ(buttons[2]->localPosition(), kHomes[2] + vt::Vec3(40, 0, 0));
    // The screen has to remember the home position before shifting the button, or it would have
    // nowhere to return it to.
    EXPECT_EQ(screen->originalPositions[1], kHomes[1]);
    EXPECT_EQ(screen->coinsText->text, "0");
    EXPECT_EQ(screen->distancetext->text, "0");
    EXPECT_FALSE(background->activeSelf());
    EXPECT_EQ(prefs().getInt(PrefsKeys::TotalCoins), 20) << "credited before any animation";

    Timeline seen;
    // Latches the first moment a condition holds; later calls leave it alone.
    auto mark = [&](std::optional<double>& at, bool now) {
        if (now && !at) at = sinceOpen();
    };
    while (sinceOpen() < 6.5) {
        // Taken before the step so that an increase can be pinned to this frame. Unlike the
        // latched marks, lastCoinHit is overwritten each time and ends up as the final hit.
        const int hits = coinSource->oneShotCount();
        frames(1);
        mark(seen.firstCoinHit, coinSource->oneShotCount() > 0);
        if (coinSource->oneShotCount() > hits) seen.lastCoinHit = sinceOpen();
        mark(seen.pickUp, pairSource->oneShotCount() > 0);
        mark(seen.distanceWithUnit, screen->distancetext->text.ends_with("m"));
        mark(seen.bestShown, screen->bestDistanceText->text == "1234m");
        mark(seen.cameraMoved, !cameraLevel());
        // Level is also the starting state, so it counts as "back" only once a movement has been
        // seen.
        mark(seen.cameraBack, seen.cameraMoved && cameraLevel());
        for (int b = 0; b < 3; ++b) mark(seen.home[b], atHome(b));
        mark(seen.buttonsIn, screen->buttonsIn());
        // Stops 0.1 s short of the distance count at 2.2, which is more than kSlack, so a start a
        // frame or two early does not trip this check.
        if (sinceOpen() < 2.1) {
            EXPECT_EQ(screen->distancetext->text, "0") << "no unit before the distance count";
        }
    }

    // Expected seconds after opening. The coin count runs from 1.2 to 2.2 and the distance count
    // from 2.2 to 3.2. A new best then wobbles the camera until 3.7, when the advert event is
    // raised, and the buttons arrive one after another until 5.5.
    const struct {
        const char* what;
        std::optional<double> at;
        double expected;
    } moments[] = {
        {"coin count begins", seen.firstCoinHit, 1.2},
        {"pick-up sound: the distance count begins", seen.pickUp, 2.2},
        {"distance shown with its unit", seen.distanceWithUnit, 2.2},
        {"last count update", seen.lastCoinHit, 3.2},
        {"best shown", seen.bestShown, 3.2},           {"camera wobbles", seen.cameraMoved, 3.2},
        {"camera steady again", seen.cameraBack, 3.7}, {"play again in", seen.home[0], 4.2},
        {"main menu in", seen.home[1], 4.8},           {"share in", seen.home[2], 5.5},
        {"buttons in", seen.buttonsIn, 5.5},
    };
    for (const auto& m : moments) {
        // Has to be fatal, because the next line dereferences the optional.
        ASSERT_TRUE(m.at) << m.what << " never happened";
        EXPECT_NEAR(*m.at, m.expected, kSlack) << m.what;
    }
    ASSERT_EQ(raisedAt.size(), 1u) << "raised once per sequence";
    EXPECT_NEAR(raisedAt[0], 3.7, kSlack);
    EXPECT_FALSE(homeWhenRaised[0]) << "subscribers run before the buttons start to move";

    EXPECT_EQ(screen->coinsText->text, "20");
    EXPECT_EQ(screen->distancetext->text, "1234m");
    EXPECT_EQ(screen->coinsText->colour, (vt::Color{1, 0, 0, 1}));
    EXPECT_EQ(screen->distancetext->colour, (vt::Color{1, 0, 0, 1}));
    EXPECT_TRUE(sticker->activeSelf());
    EXPECT_EQ(sticker->localScale(), vt::Vec3(3));
    EXPECT_TRUE(prefs().hasKey(PrefsKeys::BestDistance));
    EXPECT_EQ(prefs().getFloat(PrefsKeys::BestDistance), 1234.0f);
    EXPECT_EQ(pairSource->oneShotCount(), 1) << "one pick-up sound as the distance count starts";
    // One coin hit per update of each count: about a second's worth of frames each.
    EXPECT_NEAR(coinSource->oneShotCount(), 120, 3);
    EXPECT_TRUE(cameraLevel()) << "the wobble returns to the starting rotation exactly";
}

TEST_F(EndScreen, BestDistanceRule) {
    struct Case {
        const char* what;
        int coins;
        int distance;
        std::optional<float> storedBest;
        bool newBest;
        std::string bestText;
    };
    // Only a strictly greater distance is a new best: 500 against 500 is not, and neither is 0
    // with nothing stored. The stored 2.5 has to show as 2, where rounding halves up would give 3.
    const Case cases[] = {
        {"first run ever, distance 0", 0, 0, std::nullopt, false, "0m"},
        {"equal to the stored best", 3, 500, 500.0f, false, "500m"},
        {"short of the stored best", 3, 300, 500.0f, false, "500m"},
        {"a stored half rounds to even", 0, 0, 2.5f, false, "2m"},
        {"a new best over an old one", 8, 1234, 1000.0f, true, "1234m"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        freshScreen();
        if (c.storedBest) prefs().setFloat(PrefsKeys::BestDistance, *c.storedBest);

        open(c.coins, c.distance);
        // Stops on the first whole frame at or past the time. 131 frames make 2.183 s, so it goes
        // on to frame 132: the coin count has had its second of about 60 updates, and the distance
        // still reads "0".
        runTo(2.19);
        EXPECT_EQ(screen->coinsText->text, std::to_string(c.coins));
        EXPECT_NEAR(coinSource->oneShotCount(), 59, 2)
            << "the coin count plays its sound on every update, even for 0 coins";
        EXPECT_EQ(screen->distancetext->text, "0");

        // Gathered over the frames, since the wobble ends level again and a single look at the end
        // could not tell the cases apart.
        bool cameraMoved = false;
        while (sinceOpen() < 6) {
            frames(1);
            cameraMoved = cameraMoved || !cameraLevel();
        }
        EXPECT_EQ(screen->distancetext->text, std::to_string(c.distance) + "m");
        EXPECT_EQ(screen->bestDistanceText->text, c.bestText);
        EXPECT_EQ(sticker->activeSelf(), c.newBest);
        EXPECT_EQ(cameraMoved, c.newBest);
        EXPECT_EQ(prefs().hasKey(PrefsKeys::BestDistance), c.storedBest.has_value() || c.newBest)
            << "nothing stored without a new best";
        EXPECT_EQ(prefs().getFloat(PrefsKeys::BestDistance), c.newBest ? float(c.distance) : c.storedBest.value_or(0));
        // No subscriber to the advert event: the buttons come in all the same.
        EXPECT_TRUE(atHome(0) && atHome(1) && atHome(2));
        EXPECT_TRUE(screen->buttonsIn());
    }
}

// The run serial decides payment, not the screen object: 100 + 30 = 130 holds through a reopening
// and through a rebuilt screen, and only a new serial adds the next 7.
TEST_F(EndScreen, CreditsARunsCoinsOnceHoweverOftenItOpens) {
    prefs().setInt(PrefsKeys::TotalCoins, 100);
    GamePlayController::runSerial = 4;
    open(30, 0);
    EXPECT_EQ(prefs().getInt(PrefsKeys::TotalCoins), 130);
    runTo(6);
    ASSERT_TRUE(screen->buttonsIn());

    // Opened again for the same run: the sequence replays, the wallet stays.
    root->setActive(false);
    open(30, 0);
    EXPECT_EQ(prefs().getInt(PrefsKeys::TotalCoins), 130);
    EXPECT_FALSE(screen->buttonsIn());
    EXPECT_EQ(screen->coinsText->text, "0");
    EXPECT_EQ(buttons[0]->localPosition(), kHomes[0] + vt::Vec3(40, 0, 0));
    runTo(6);
    EXPECT_TRUE(screen->buttonsIn());
    EXPECT_EQ(screen->coinsText->text, "30");

    // A fresh screen (the scene loaded again) for that same run does not pay either.
    engine.destroy(*root);
    frames(1);
    // Rebuilt by hand, as freshScreen() would erase the wallet and move on to the next serial.
    engine.build([&] { buildScreen(); });
    open(30, 0);
    EXPECT_EQ(prefs().getInt(PrefsKeys::TotalCoins), 130);

    // The next run pays its own coins.
    root->setActive(false);
    GamePlayController::runSerial += 1;
    open(7, 0);
    EXPECT_EQ(prefs().getInt(PrefsKeys::TotalCoins), 137);
}

TEST_F(EndScreen, ReopenedMidwayWaitsForItsOwnButtons) {
    open(5, 0);
    runTo(5.2);  // the share button is still on its way in
    root->setActive(false);
    // The frame count restarts here. The first opening's share button was due 0.3 s later, so by
    // 1.0 a leftover slide from it would have reported the buttons as in.
    open(5, 0);
    runTo(1.0);  // the earlier slide-in has finished by now
    EXPECT_FALSE(screen->buttonsIn());
    // Just past the second opening's own 5.5 s, with the margin above kSlack.
    runTo(5.6);
    EXPECT_TRUE(screen->buttonsIn());
}

TEST_F(EndScreen, TheWalletSaturatesAtTheThirtyTwoBitRange) {
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    // Adding 5 to kMax - 5 lands exactly on the limit and loses nothing, so no line is logged.
    // Adding 10 would go 5 beyond it, so the total stays at kMax and one line is logged.
    const struct {
        int32_t stored;
        int coins;
        int32_t expected;
        bool logged;
    } cases[] = {{100, 20, 120, false}, {kMax - 5, 5, kMax, false}, {kMax - 5, 10, kMax, true}, {kMax, 1, kMax, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        // Created anew for each case, so lines from an earlier case are not counted.
        LogLines log;
        root->setActive(false);
        // Without a new serial only the first case would be credited.
        GamePlayController::runSerial += 1;
        prefs().setInt(PrefsKeys::TotalCoins, c.stored);
        open(c.coins, 0);
        EXPECT_EQ(prefs().getInt(PrefsKeys::TotalCoins), c.expected);
        EXPECT_EQ(log.count("TotalCoins"), c.logged ? 1 : 0);
    }
}

// Both parts are left out, so cameraObject, coinSource and pairSource stay null. Helpers that
// dereference them, such as cameraLevel() and freshScreen(), must not be called here.
class BareEndScreen : public EndScreen {
protected:
    BareEndScreen() : EndScreen({.sounds = false, .camera = false}) {}
};

TEST_F(BareEndScreen, WithoutSoundsOrCameraTheSequenceStillEnds) {
    LogLines log;
    open(12, 800);
    runTo(6);
    EXPECT_EQ(screen->coinsText->text, "12");
    EXPECT_EQ(screen->distancetext->text, "800m");
    EXPECT_EQ(screen->bestDistanceText->text, "800m");
    EXPECT_EQ(prefs().getFloat(PrefsKeys::BestDistance), 800.0f);
    EXPECT_TRUE(sticker->activeSelf());
    EXPECT_TRUE(screen->buttonsIn());
    // The two counts make about 120 updates between them, so a message per update would show at
    // once.
    EXPECT_EQ(log.count("SoundController"), 1) << "logged once, not on every count update";
    EXPECT_EQ(log.count("camera"), 1);
}

}  // namespace

// The run controller's hand-over: to the ride kit's screen when one is set, else to the shell.
namespace testing {
namespace {

// Runs a real GamePlayController through a crash and checks which side ends the run. With
// endOfRunScreen set, that screen opens and pays; otherwise the manager's popup does.
class HandOver : public RideScene {
protected:
    // The end screen and the popup both start inactive, so whichever is active after the crash is
    // the one that was handed the run. The screen has no texts or buttons wired, as only its
    // opening and its credit are checked.
    void startRun(bool withScreen) {
        engine.build([&] {
            vt::SceneObject& o = engine.createObject("GameController");
            controller = &o.add<GamePlayController>();
            controller->playerBIKEs = {&bikeTemplate("Bike")};
            if (withScreen) {
                endScreen = &engine.createObject("EndScore");
                endScreen->setActive(false);
                endScreen->add<EndScoreDisplayer>();
                controller->endOfRunScreen = *endScreen;
            }
        });
        vt::SceneObject& popup = engine.createObject("Endpopup");
        popup.setActive(false);
        manager->m_Endpopup = popup;
        manager->m_Black = engine.createObject("Black");
        manager->m_ScoreObject = engine.createObject("Score");
        manager->lblEndScore = &engine.createObject("EndScoreLabel").add<vt::Label>();
        // Lets the controller start before crashAndWait() reads playerObj.
        frames(2);
    }
    void crashAndWait() {
        // Places a vehicle 1.5 units ahead of the bike, close enough for the crash to register on
        // the next frame.
        vehicle(controller->playerObj->position() + vt::Vec3{0, 0, 1.5f});
        frames(1);
        // A fatal failure leaves only this helper; the calling test carries on with its own
        // checks.
        ASSERT_TRUE(GamePlayController::isGameEnded);
        // 121 frames, one more than two seconds, to get past the delay between the crash and the
        // hand-over.
        frames(2 * 60 + 1);
    }
    GamePlayController* controller = nullptr;
    vt::SceneObject* endScreen = nullptr;
};

TEST_F(HandOver, GoesToTheRideKitsScreenWhenSetAndToTheShellOtherwise) {
    for (bool withScreen : {true, false}) {
        SCOPED_TRACE(withScreen ? "with an end-of-run screen" : "shell scene");
        const int serialBefore = GamePlayController::runSerial;
        // Two separate totals are seeded with different amounts, so a payment into the wrong one
        // is visible. The run's 9 coins make either 200 + 9 = 209 in the ride wallet or 50 + 9 =
        // 59 in the shell's, never both.
        prefs().setInt(PrefsKeys::TOTAL_COIN, 50);
        prefs().setInt(PrefsKeys::TotalCoins, 200);
        manager->iTotalCoin = 50;
        startRun(withScreen);
        EXPECT_EQ(GamePlayController::runSerial, serialBefore + 1) << "each controller start is a new run";
        // Set after the run has started, so the start cannot overwrite it.
        GamePlayController::collectedCoinsCounts = 9;
        crashAndWait();
        if (withScreen) {
            EXPECT_TRUE(endScreen->activeSelf());
            EXPECT_EQ(prefs().getInt(PrefsKeys::TOTAL_COIN), 50) << "the shell's total is not touched";
            EXPECT_EQ(manager->iTotalCoin, 50);
            EXPECT_FALSE(manager->m_Endpopup->activeSelf()) << "no shell game over";
            EXPECT_EQ(prefs().getInt(PrefsKeys::TotalCoins), 209) << "the screen pays the ride wallet";
        } else {
            EXPECT_EQ(prefs().getInt(PrefsKeys::TOTAL_COIN), 59);
            EXPECT_TRUE(manager->m_Endpopup->activeSelf());
            EXPECT_EQ(prefs().getInt(PrefsKeys::TotalCoins), 200);
        }
        // Both passes share one engine, so the first pass's controller and bike are removed to
        // keep them from taking part in the second run.
        engine.destroy(controller->object());
        engine.destroy(*controller->playerObj);
        frames(1);
    }
}

}  // namespace
}  // namespace testing
}  // namespace velotrax
