// Scene loading: the logo screen's timeline and its named animation states, the loading screen's
// picture and progress lines, the spinner's delayed load, and the fixed scene changes.
#include <cmath>
#include <optional>

#include "platform/ui/alpha_widget.h"
#include "platform/ui/sprite.h"
#include "platform/ui/state_animation.h"
#include "shell/LoadLevel.h"
#include "shell/LoadingScript.h"
#include "shell/LoadingSpin.h"
#include "shell/MCLoadingManager.h"
#include "shell_flow_fixture.h"

namespace velotrax {
namespace {

// Builds a small logo scene and steps it frame by frame, reading the manager's progress from the
// objects it acts on: the caption and the spinner become active, and the panel's animation changes
// its state. The same engine then goes on to a "Game" scene that holds only a marker. The tests
// after the logo ones use the plain FlowTest base, and two of them build engines of their own to
// watch a loading screen and the fixed scene changes. Times are game time, so a time scale of 0
// stops the logo.
class LogoScreen : public FlowTest {
protected:
    LogoScreen() {
        engine.scenes().add("Game", [](vt::Engine& e) { e.createObject("GameMarker"); });
        engine.build([&] {
            vt::SceneObject& panel = engine.createObject("LogoPanel");
            // The panel starts invisible, so an alpha of 1 later on can only come from the "Panel
            // Open" state.
            panelAlpha = &panel.add<vt::AlphaWidget>(0.0f);
            logo = &panel.add<vt::StateAnimation>();
            logo->addState("Panel Open", {vt::AnimationStep::alpha(1, 0.5f)});
            logo->addState("Panel Close", {vt::AnimationStep::alpha(0, 0.2f)});
            text = &engine.createObject("Caption");
            // Caption and spinner start inactive; their activation is the signal from which the
            // tests read the timeline.
            text->setActive(false);
            spinner = &engine.createObject("LoadingAnim");
            spinner->setActive(false);
            auto& m = engine.createObject("LoadingManager").add<MCLoadingManager>();
            m.logoAnimator = logo;
            m.textObject = text;
            m.loadingAnim = spinner;
        });
    }
    // Game time since the manager started (it starts in the first frame).
    double elapsed() const { return engine.time().gameTime - kFrame; }

    // Plain pointers into the logo scene, which must not be used once another scene has replaced
    // it.
    vt::AlphaWidget* panelAlpha = nullptr;
    vt::StateAnimation* logo = nullptr;
    vt::SceneObject* text = nullptr;
    vt::SceneObject* spinner = nullptr;
};

TEST_F(LogoScreen, CaptionFadeOutAndBackgroundLoadFollowTheTimeline) {
    // Each time is stored once, at the first frame where its event is seen; an empty one at the
    // end means the event never came.
    std::optional<double> caption, fadeOut, loading, replaced;
    for (int i = 0; i < 400 && !replaced; ++i) {
        engine.step(kFrame);
        // Checked before anything else in the frame, because the caption, logo and spinner go away
        // with the old scene and the lines below read them.
        if (engine.sceneName() == "Game") {
            replaced = elapsed();
            break;
        }
        if (!caption && text->activeSelf()) caption = elapsed();
        if (!fadeOut && logo->currentState() == "Panel Close") fadeOut = elapsed();
        if (!loading && spinner->activeSelf()) loading = elapsed();
        // By now 41 frames have passed, about 0.68 s at 60 frames a second, so the half-second
        // fade is complete.
        if (i == 40) {
            EXPECT_NEAR(panelAlpha->alpha, 1.0f, 1e-5f) << "the opening state faded the panel in";
        }
    }
    ASSERT_TRUE(caption && fadeOut && loading && replaced);
    EXPECT_NEAR(*caption, 0.5, kFrame);
    // The closing fade takes 0.2 s, so one begun at 2.8 s ends at 3.0 s, just when the spinner
    // appears.
    EXPECT_NEAR(*fadeOut, 2.8, kFrame);
    EXPECT_NEAR(*loading, 3.0, kFrame);
    EXPECT_GT(*replaced, *loading) << "the logo keeps running while the next scene loads";
    EXPECT_LT(*replaced, 3.0 + 10 * kFrame);
    EXPECT_TRUE(engine.findActive("GameMarker"));
    EXPECT_FALSE(engine.findActive("LogoPanel"));
}

TEST_F(LogoScreen, AFrozenClockHoldsTheLogo) {
    engine.time().timeScale = 0;
    // Nearly seven seconds of frames, more than twice the whole timeline, so standing still cannot
    // be mistaken for being slow.
    frames(400);
    EXPECT_FALSE(text->activeSelf());
    EXPECT_FALSE(spinner->activeSelf());
    // The state was entered in the first frame, but its fade needs game time, so the alpha below
    // is still 0.
    EXPECT_EQ(logo->currentState(), "Panel Open");
    EXPECT_EQ(panelAlpha->alpha, 0.0f);
    engine.time().timeScale = 1;
    // The timeline starts from its beginning here: 260 frames are about 4.3 s, enough for the 3 s
    // of logo and the load.
    EXPECT_TRUE(stepUntil([&] { return engine.sceneName() == "Game"; }, 260));
}

TEST_F(LogoScreen, AnUnknownStateIsLoggedOnceAndChangesNothing) {
    frames(40);
    // Played twice on purpose: the count below must still be 1.
    logo->play("Panel Spin");
    logo->play("Panel Spin");
    EXPECT_EQ(countStarting("StateAnimation on 'LogoPanel': no state named 'Panel Spin'"), 1);
    EXPECT_EQ(logo->currentState(), "Panel Open");
    EXPECT_NEAR(panelAlpha->alpha, 1.0f, 1e-5f);
}

TEST_F(LogoScreen, ANewStateStopsTheStepsOfTheOldOne) {
    frames(5);  // "Panel Open" is under way
    logo->play("Panel Close");
    // Half a second is longer than the closing fade and than what was left of the opening one, so
    // an opening fade still running would have brought the alpha back to 1.
    frames(30);
    EXPECT_EQ(panelAlpha->alpha, 0.0f) << "the opening fade must not win over the closing one";
    EXPECT_FALSE(logo->isPlaying());
}

TEST_F(FlowTest, TheLoadingScreenShowsTheLanguagesPictureAndLogsEachFrame) {
    struct Case {
        const char* language;
        const char* sprite;
    };
    for (const Case c : {Case{"Turkish", "loading_Turkish"}, Case{"German", "loading_German"},
                         Case{"Japanese", "loading_Japanese"}}) {
        SCOPED_TRACE(c.language);
        // The log is shared by all three languages, and the counts below are meant for one of
        // them.
        lines.clear();
        vt::setDeviceLanguageOverride(c.language);
        vt::Engine e;
        int prepared = 0;
        // The scene asks for five preparation steps, each counted here. Progress therefore moves
        // in fifths, from 0.2 to 1.
        e.scenes().add("Game", vt::SceneDefinition{[](vt::Engine& x) { x.createObject("GameMarker"); },
                                                   {5, [&](vt::Engine&) { ++prepared; }}});
        vt::Sprite* picture = nullptr;
        e.build([&] {
            picture = &e.createObject("loading").add<vt::Sprite>();
            e.createObject("LoadingScreen").add<LoadingScript>();
        });
        e.step(kFrame);
        // The picture is read while the loading scene is still up; the pointer is of no use after
        // the change to "Game".
        EXPECT_EQ(picture->spriteName, c.sprite);
        EXPECT_EQ(count("Loading Start"), 1);
        // Starts at 1 for the frame already stepped above. The limit of 100 turns a load that
        // never ends into a failure instead of a hang.
        int steps = 1;
        while (e.sceneName() != "Game" && steps < 100) {
            e.step(kFrame);
            ++steps;
        }
        ASSERT_EQ(e.sceneName(), "Game");
        EXPECT_EQ(prepared, 5);
        // One line per preparation frame, the last at 1; then "Loading done" once.
        EXPECT_EQ(countStarting("Loading progress: "), 5);
        EXPECT_EQ(count("Loading progress: 0.2"), 1);
        EXPECT_EQ(count("Loading progress: 1"), 1);
        EXPECT_EQ(count("Loading done"), 1);
        EXPECT_EQ(lines.back(), "Loading done");
        // One more frame in the new scene shows that the closing line is not repeated.
        e.step(kFrame);
        EXPECT_EQ(count("Loading done"), 1);
    }
}

TEST_F(FlowTest, TheSpinnerLoadsTheChosenSceneOneSecondInWhileStillTurning) {
    std::optional<double> firstPrepare;
    double started = 0;
    // Four preparation steps spread the load over several frames, which leaves time to see the
    // spinner turn during it. Only the first step's time is kept.
    engine.scenes().add("cityGameplay", vt::SceneDefinition{[](vt::Engine& e) { e.createObject("City"); },
                                                            {4, [&](vt::Engine& e) {
                                                                 if (!firstPrepare) firstPrepare = e.time().gameTime;
                                                             }}});
    // Registered but not chosen, so that reaching the city depends on the stored name and not on
    // there being a single scene.
    engine.scenes().add("highWayGameplay", [](vt::Engine& e) { e.createObject("Highway"); });
    levelSelection::levelName = "cityGameplay";
    vt::SceneObject* spinner = nullptr;
    engine.build([&] {
        spinner = &engine.createObject("Spinner");
        spinner->setActive(false);
        spinner->add<LoadingSpin>().rotationDirection = {0, 0, -180};
    });
    frames(30);
    EXPECT_FALSE(firstPrepare) << "nothing loads before the spinner is shown";
    spinner->setActive(true);  // the environment selection shows it after storing the name
    engine.step(kFrame);
    // Taken after the spinner's first active frame, since its one-second delay counts from there
    // and not from the idle frames before.
    started = engine.time().gameTime;
    const float roll0 = spinner->localEulerAngles().z;
    frames(30);
    EXPECT_FALSE(firstPrepare) << "still half a second to go";
    // Thirty frames are half a second, and -180 degrees a second makes -90. Adding 360 before the
    // fmod hides a wrap: from 10 to 280 gives 10 - 280 + 360 = 90.
    EXPECT_NEAR(std::fmod(roll0 - spinner->localEulerAngles().z + 360.0f, 360.0f), 90.0f, 0.5f)
        << "half a turn a second, about its own z";
    ASSERT_TRUE(stepUntil([&] { return firstPrepare.has_value(); }, 60));
    // The load's first step runs at the start of the next frame, before its clock moves on.
    EXPECT_NEAR(*firstPrepare - started, 1.0, kFrame / 2) << "the load starts after one second";
    const float rollLoading = spinner->localEulerAngles().z;
    // One frame after the first of four preparation steps the load is still under way, so the old
    // scene and its spinner can still be read.
    engine.step(kFrame);
    ASSERT_NE(engine.sceneName(), "cityGameplay");
    EXPECT_NE(spinner->localEulerAngles().z, rollLoading) << "it spins while the scene loads";
    EXPECT_TRUE(stepUntil([&] { return engine.sceneName() == "cityGameplay"; }, 10));
    EXPECT_TRUE(engine.findActive("City"));
}

TEST_F(FlowTest, TheFixedSceneChangesLoadTheirScenesAndOnlyTheTitleRestartsTime) {
    struct Case {
        const char* method;
        const char* scene;
        float timeScaleAfter;
    };
    // The last column is the time scale after the call. Each case starts from 0, so a 1 can only
    // have been set by the method.
    const Case cases[] = {{"LoadPlay", "02_Play", 0},        {"LoadStage", "03_Stage", 0},
                          {"LoadTitle", "01_Title", 1},      {"LoadEndpopup", "04_Endpopup", 0},
                          {"LoadAnimation", "05_Animation", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        vt::Engine e;
        // All five targets are registered for every case, so a method that loads the wrong one
        // ends in a wrong scene name.
        for (const Case& s : cases) e.scenes().add(s.scene, [](vt::Engine&) {});
        e.scenes().add("Showcase", [](vt::Engine& x) { x.createObject("Buttons").add<LoadLevel>(); });
        ASSERT_TRUE(e.loadSceneNow("Showcase"));
        e.time().timeScale = 0;
        LoadLevel* level = e.findBehaviour<LoadLevel>();
        ASSERT_TRUE(level);
        ASSERT_TRUE(level->callByName(c.method));
        // Read before the next frame, while the behaviour's own scene is still loaded: the time
        // scale changes in the call, the scene only later.
        EXPECT_EQ(e.time().timeScale, c.timeScaleAfter);
        e.step(kFrame);
        EXPECT_EQ(e.sceneName(), c.scene) << "an immediate load replaces the scene at the next frame";
    }
}

}  // namespace
}  // namespace velotrax
