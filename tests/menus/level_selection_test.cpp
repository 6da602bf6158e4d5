// Environment selection: the choice follows the release, "BACK" goes on the press, the punches
// of "BACK", "dayLight" and "Sunny", and releases that do nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

#include "menu_fixture.h"
#include "menus/levelSelection.h"
#include "platform/tween/tween_system.h"

namespace velotrax {
namespace {

using testing::MenuFixture;

// Checks the environment menu by pressing and releasing at chosen points. A release on one of the
// four environment buttons stores a scene name in the static levelName and swaps the panel for the
// spinner, while "BACK" swaps it for the bike panel already on the press. Because the panel closes
// itself on success, a test must call reopen() before it goes on; that call leaves levelName as it
// was.
class Levels : public MenuFixture {
protected:
    Levels() {
        engine.build([&] {
            bikePanel = &panel("BIKESelectionPanel");
            spinner = &panel("LoadingSpin");
            levelPanel = &panel("LevelSelection");
            levels = &levelPanel->add<levelSelection>();
            const char* names[] = {"highway", "city", "NightCity", "UrbanCity", "BACK", "dayLight", "Sunny"};
            // Two columns keep the colliders apart: entries 0 to 3 go left at heights 3, 1.5, 0
            // and -1.5, and the other three go right, starting again at 3 because i % 4 is 0 for
            // "BACK".
            for (int i = 0; i < 7; ++i)
                buttons[names[i]] = &button(names[i], *levelPanel, {i < 4 ? -1.5f : 1.5f, 3.0f - 1.5f * float(i % 4)});
            levels->uiCamera = *camera;
            levels->BIKESelection = *bikePanel;
            levels->LadingSpin = *spinner;
            // Both start hidden, so finding one active later proves that the menu opened it.
            bikePanel->setActive(false);
            spinner->setActive(false);
        });
        frames(1);
    }
    void reopen() {
        bikePanel->setActive(false);
        spinner->setActive(false);
        levelPanel->setActive(true);
        frames(1);
    }
    // Asks the tween module, not the scale, so it is also right at a moment when the swing passes
    // through the normal size. The name must be one that the constructor stored.
    bool punching(const std::string& name) {
        return engine.module<vt::TweenSystem>().isTweening(*buttons[name]);
    }
    std::map<std::string, vt::SceneObject*> buttons;
    vt::SceneObject* bikePanel = nullptr;
    vt::SceneObject* spinner = nullptr;
    vt::SceneObject* levelPanel = nullptr;
    levelSelection* levels = nullptr;
};

TEST_F(Levels, EachEnvironmentStoresItsSceneAndHandsOverToTheSpinner) {
    const std::pair<const char*, const char*> cases[] = {
        {"highway", "highWayGameplay"}, {"city", "cityGameplay"},
        {"NightCity", "NightGameplay"}, {"UrbanCity", "UrbanGameplay"}};
    for (const auto& [button, scene] : cases) {
        const int before = clicks();
        tap(*buttons[button]);
        EXPECT_EQ(levelSelection::levelName, scene) << button;
        EXPECT_TRUE(spinner->activeSelf()) << button;
        EXPECT_FALSE(levelPanel->activeSelf()) << button;
        EXPECT_EQ(clicks(), before + 1) << button << ": the press clicks";
        reopen();
    }
}

TEST_F(Levels, TheChoiceFollowsTheRelease) {
    pressAt(pointOf(*buttons["highway"]));
    EXPECT_TRUE(levelSelection::levelName.empty()) << "nothing is chosen on the press";
    // The finger slides from one environment to another while down, so the two buttons would give
    // different names and the result shows which position counted.
    input().movePointer(pointOf(*buttons["city"]));
    frames(1);
    releaseAt(pointOf(*buttons["city"]));
    EXPECT_EQ(levelSelection::levelName, "cityGameplay");
    EXPECT_TRUE(spinner->activeSelf());
}

TEST_F(Levels, BackReturnsOnThePressAndPunchesOnTheRelease) {
    pressAt(pointOf(*buttons["BACK"]));
    EXPECT_TRUE(bikePanel->activeSelf()) << "before the finger is lifted";
    EXPECT_FALSE(levelPanel->activeSelf());
    releaseAt(pointOf(*buttons["BACK"]));
    EXPECT_FALSE(punching("BACK")) << "the panel is gone, so its release is not seen";

    // A quick tap, press and release in one frame, returns all the same.
    reopen();
    // Both events are queued before a single frame runs, so the menu has to see the press although
    // the pointer is already up again when it polls.
    input().pressPointer(pointOf(*buttons["BACK"]));
    input().releasePointer(pointOf(*buttons["BACK"]));
    frames(1);
    EXPECT_TRUE(bikePanel->activeSelf());
    EXPECT_FALSE(levelPanel->activeSelf());

    // A release on "BACK" that was pressed elsewhere punches it and changes nothing else.
    reopen();
    // Starting on empty space keeps the press action of "BACK" out of it, so the panel stays open
    // and can see the release.
    pressAt(emptyPoint());
    releaseAt(pointOf(*buttons["BACK"]));
    EXPECT_TRUE(punching("BACK"));
    EXPECT_TRUE(levelPanel->activeSelf());
    // Long enough for the punch to run out; the scale must then be exactly 1, or repeated punches
    // would slowly change the button's size.
    frames(30);
    EXPECT_FALSE(punching("BACK"));
    EXPECT_EQ(buttons["BACK"]->localScale(), vt::Vec3(1)) << "the punch springs back to the start";
}

TEST_F(Levels, DayLightAndSunnyPunchOnThePressAndReleasesOnThemDoNothing) {
    for (const char* name : {"dayLight", "Sunny"}) {
        pressAt(pointOf(*buttons[name]));
        EXPECT_TRUE(punching(name)) << name;
        float widest = 1;
        // The punch swings back and forth, so one sample could miss its peak; the largest width
        // over these frames is kept instead. From a start of 1 it has to pass 1.2 and may not
        // exceed 2.
        for (int i = 0; i < 17; ++i) {
            frames(1);
            widest = std::max(widest, buttons[name]->localScale().x);
            EXPECT_EQ(buttons[name]->localScale().z, 1.0f) << name << ": depth is not punched";
        }
        EXPECT_GT(widest, 1.2f) << name << ": it swings out";
        EXPECT_LE(widest, 2.0f) << name << ": by up to the amount";
        releaseAt(pointOf(*buttons[name]));
        frames(30);
        EXPECT_EQ(buttons[name]->localScale(), vt::Vec3(1)) << name;
        EXPECT_TRUE(levelPanel->activeSelf()) << name;
        EXPECT_FALSE(spinner->activeSelf()) << name;
    }
    // levelName is still empty after both buttons, so neither their presses nor their releases
    // chose a scene.
    EXPECT_TRUE(levelSelection::levelName.empty());
    tapAt(emptyPoint());
    EXPECT_TRUE(levelPanel->activeSelf());
}

}  // namespace
}  // namespace velotrax
