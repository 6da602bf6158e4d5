// The HUD's close-call award (one at a time, exactly 10 coins), its container hidden again by an
// entrance tween, the scene reload, and the tutorial card that starts the run once.
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/ui/text3d.h"
#include "ride/GamePlayController.h"
#include "ride/playerBIKEControl.h"
#include "ride_ui/SoundController.h"
#include "ride_ui/TiltTuto.h"
#include "ride_ui/UIControl.h"
#include "ride_ui/tweens.h"

namespace velotrax {
namespace {

// Checks the ride HUD by stepping a real engine in fixed frames of a sixtieth of a second, so
// frame counts stand for times. The HUD tests build a small object tree, call the HUD directly and
// read back the container's own active flag, the text and the shared coin counter. The reload test
// registers a scene builder and counts its runs. The tutorial test watches the controller's
// schedules from outside to find the frame in which the run starts. The ride's state is static, so
// it has to be reset before a scene is built.
constexpr float kFrame = 1.0f / 60.0f;

// These four classes keep process-wide state that outlives an engine. Without the reset, coins or
// published instances from one test would leak into the next one in the same process.
void resetAll() {
    UIControl::resetProcessState();
    GamePlayController::resetProcessState();
    playerBIKEControl::resetProcessState();
    SoundController::resetProcessState();
}

// HUD -> Panel -> CoinMessage (inactive) -> Text.
struct HudScene {
    // Pass true to give the message container an entrance tween that hides it again by itself.
    // With false, the message stays up until the test deactivates it.
    explicit HudScene(bool containerTweens = false) {
        resetAll();
        engine.build([&] {
            vt::SceneObject& root = engine.createObject("HUD");
            hud = &root.add<UIControl>();
            panel = &engine.createObject("Panel", &root);
            message = &engine.createObject("CoinMessage", panel);
            text = &engine.createObject("Text", message).add<vt::Text3D>("");
            hud->messageParent = *message;
            hud->coinMessageText = *text;
            if (containerTweens) {
                auto& t = message->add<tweens>();
                t.buttonTween = Tweenbuttons::bringToTop;
                t.canDisableOnComplete = true;
            }
            // The message starts hidden, since an active container counts as an award being shown
            // and the first call would then be dropped.
            message->setActive(false);
        });
        // One frame runs here, so the HUD has been through a first step before a test touches it.
        engine.step(kFrame);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.step(kFrame);
    }
    vt::Engine engine;
    UIControl* hud = nullptr;
    vt::SceneObject* panel = nullptr;
    vt::SceneObject* message = nullptr;
    vt::Text3D* text = nullptr;
};

TEST(RideHud, PublishesItselfAndListensToTheCrashOnlyWhileEnabled) {
    HudScene s;
    EXPECT_EQ(UIControl::Static.get(), s.hud);
    EXPECT_EQ(playerBIKEControl::gameEnded.subscriberCount(), 1u);
    // Deactivating the object drops the crash subscription but leaves the published instance in
    // place.
    s.hud->object().setActive(false);
    EXPECT_EQ(playerBIKEControl::gameEnded.subscriberCount(), 0u);
    EXPECT_EQ(UIControl::Static.get(), s.hud) << "never cleared";
    EXPECT_FALSE(UIControl::isBrakesOn);
}

TEST(RideHud, TwoQuickCloseCallsPayOnceAndACallAfterTheMessageHidPaysAgain) {
    HudScene s;
    GamePlayController::collectedCoinsCounts = 7;
    s.hud->showCoinAwardMessage();
    EXPECT_EQ(s.text->text, "+ 10");
    EXPECT_TRUE(s.message->activeSelf());
    EXPECT_EQ(GamePlayController::collectedCoinsCounts, 17);

    // A marker text: an award that got through would write "+ 10" over it, so finding it unchanged
    // shows the second call touched neither coins nor text.
    s.text->text = "left as it was";
    s.frames(3);
    s.hud->showCoinAwardMessage();
    EXPECT_EQ(GamePlayController::collectedCoinsCounts, 17) << "dropped while showing";
    EXPECT_EQ(s.text->text, "left as it was");

    s.message->setActive(false);
    s.hud->showCoinAwardMessage();
    EXPECT_EQ(GamePlayController::collectedCoinsCounts, 27);
    EXPECT_EQ(s.text->text, "+ 10");
}

// The guard looks at the container's own flag and not at whether it is visible. Under a hidden
// panel an active message still blocks the award, while an inactive one still pays 10 and is
// switched on.
TEST(RideHud, OnlyTheContainersOwnFlagCountsAsShowing) {
    struct Case {
        const char* what;
        bool panelActive, messageActive;
        int paid;
    };
    const Case cases[] = {
        {"idle", true, false, 10},
        {"showing", true, true, 0},
        {"own flag on under a hidden panel", false, true, 0},
        {"own flag off under a hidden panel", false, false, 10},
    };
    for (const Case& c : cases) {
        // A new scene per case also sets the coin counter back to zero, so the paid amount can be
        // compared directly.
        HudScene s;
        s.message->setActive(c.messageActive);
        s.panel->setActive(c.panelActive);
        s.hud->showCoinAwardMessage();
        EXPECT_EQ(GamePlayController::collectedCoinsCounts, c.paid) << c.what;
        EXPECT_TRUE(s.message->activeSelf()) << c.what;
    }
}

TEST(RideHud, AContainerWithATransientTweenHidesItselfAndTheNextAwardPays) {
    HudScene s(true);
    const vt::Vec3 rest = s.message->localPosition();
    s.hud->showCoinAwardMessage();
    s.frames(120);  // 2 s: entrance done, still shown
    EXPECT_TRUE(s.message->activeSelf());
    s.hud->showCoinAwardMessage();
    EXPECT_EQ(GamePlayController::collectedCoinsCounts, 10);
    // 120 + 35 frames is 155, about 2.58 s, just past the 2.5 s after which the tween hides the
    // container.
    s.frames(35);  // past 2.5 s
    EXPECT_FALSE(s.message->activeSelf());
    EXPECT_EQ(s.message->localPosition(), rest);
    s.hud->showCoinAwardMessage();
    EXPECT_EQ(GamePlayController::collectedCoinsCounts, 20);
    EXPECT_TRUE(s.message->activeSelf());
}

TEST(RideHud, LoadingBgReloadsTheRunningSceneAndHidesTheCover) {
    resetAll();
    vt::Engine engine;
    int builds = 0;
    UIControl* hud = nullptr;
    vt::SceneObject* cover = nullptr;
    // The builder runs once per load and repoints hud and cover at the newest scene's objects, so
    // neither pointer may be kept across a reload.
    engine.scenes().add("highWayGameplay", [&](vt::Engine& e) {
        ++builds;
        vt::SceneObject& root = e.createObject("HUD");
        hud = &root.add<UIControl>();
        cover = &e.createObject("Loading");
        hud->Loading = *cover;
    });
    ASSERT_TRUE(engine.loadSceneNow("highWayGameplay"));
    engine.step(kFrame);
    hud->LoadingBg();
    // Checked before the next step, while cover still points at the first scene's object. The
    // rebuild shows up in the builds counter only after that step.
    EXPECT_FALSE(cover->activeSelf());
    engine.step(kFrame);
    EXPECT_EQ(builds, 2);
    EXPECT_EQ(engine.sceneName(), "highWayGameplay");
}

// The card starts the run (three spawn schedules on the controller) when it goes away.
TEST(TiltTutorial, StartsTheRunOnceWhenItGoesAway) {
    struct Case {
        const char* what;
        int deactivateAtFrame;  // < 0: left alone
        int expectedStartFrame;
        bool removed;  // only a card that started has its removal scheduled
    };
    // Frames are sixtieths of a second, so 3 s is frame 180 and 1 s is frame 60.
    const Case cases[] = {
        {"left alone: removed after 3 s", -1, 180, true},
        {"deactivated after 1 s", 60, 60, true},
        {"deactivated before its first frame", 0, 0, false},
    };
    // The controller has no content to spawn; its complaints are expected here.
    vt::setLogToStderr(false);
    for (const Case& c : cases) {
        resetAll();
        vt::Engine engine;
        GamePlayController* controller = nullptr;
        vt::Ref<vt::SceneObject> card;
        engine.build([&] {
            // Inactive, so only its schedules are seen (it never sets up a bike).
            vt::SceneObject& gc = engine.createObject("GameController");
            gc.setActive(false);
            controller = &gc.add<GamePlayController>();
            vt::SceneObject& cardObj = engine.createObject("TiltTuto");
            cardObj.add<TiltTuto>().controller = controller;
            card = cardObj;
        });
        int started = -1;
        for (int frame = 0; frame <= 300; ++frame) {
            // Deactivation comes before the schedule check in the same pass, so a start caused by
            // it is recorded under that very frame number.
            if (frame == c.deactivateAtFrame) card->setActive(false);
            if (started < 0 && controller->isScheduled("generateCoins")) started = frame;
            engine.step(kFrame);
        }
        EXPECT_NEAR(started, c.expectedStartFrame, 1) << c.what;
        // By frame 300 the card's own removal at about frame 180 is over. A second start on
        // removal, after an earlier deactivation had already started the run, would show up here
        // as extra calls.
        EXPECT_EQ(engine.scheduledCallCount(), 3u) << c.what << ": one set of spawn schedules";
        // The reference turns empty once the card is destroyed, so it tells a removed card from
        // one that is merely inactive.
        EXPECT_EQ(!card, c.removed) << c.what;
    }
    // The log switch is process-wide and has to be turned back on for the tests that follow.
    vt::setLogToStderr(true);
}

}  // namespace
}  // namespace velotrax
