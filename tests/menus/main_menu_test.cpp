// The button pick, the splash screen and the main menu: pressed and released looks, actions on
// the release position, drags, the quit and page requests, and content that falls short.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <stdexcept>
#include <string>

#include "menu_fixture.h"
#include "menus/ButtonPick.h"
#include "menus/MainMenu.h"
#include "menus/SpalshScreen.h"
#include "platform/services/platform_services.h"
#include "platform/ui/sprite.h"

namespace velotrax {
namespace {

using testing::MenuFixture;

// ---- the pick ----

TEST_F(MenuFixture, ThePickTakesTheNearestColliderWithinItsReach) {
    vt::SceneObject& root = panel("Panel");
    vt::SceneObject& front = button("front", root, {0, 0});
    vt::SceneObject& behind = button("behind", root, {0, 0});
    // Same x and y as "front" but 20 units deeper, so one ray goes through both colliders and
    // distance alone decides.
    behind.setPosition({0, 0, 20});
    vt::SceneObject& far = button("far", root, {1.5f, 0});
    far.setPosition({1.5f, 0, 600});

    auto hit = pickButton(engine, camera, pointOf(front));
    ASSERT_TRUE(hit);
    EXPECT_EQ(pickedName(*hit), "front");
    front.setActive(false);
    hit = pickButton(engine, camera, pointOf(front));
    ASSERT_TRUE(hit);
    EXPECT_EQ(pickedName(*hit), "behind") << "an inactive button is not hit";

    EXPECT_FALSE(pickButton(engine, camera, pointOf(far))) << "600 units is past the usual reach";
    // The same point as the miss above; just the reach differs, which shows that the distance
    // limit was what excluded "far".
    hit = pickButton(engine, camera, pointOf(far), kUnlimitedPickDistance);
    ASSERT_TRUE(hit);
    EXPECT_EQ(pickedName(*hit), "far");
    EXPECT_FALSE(pickButton(engine, camera, emptyPoint()));

    // A missing camera gives no hit and one log line. The count of 1 also shows that the ordinary
    // misses above did not log it.
    EXPECT_FALSE(pickButton(engine, nullptr, pointOf(behind)));
    EXPECT_EQ(linesWith("no camera"), 1);
}

// ---- the splash ----

class Splash : public MenuFixture {
protected:
    // The sleep timeout is held outside the engine and the splash changes it, so it is set to a
    // known value here and put back in the destructor for the tests that follow. The one-object
    // "MainMenu" scene gives the splash something to load, and menuLoaded() just compares the
    // current scene's name.
    Splash() {
        vt::setScreenSleepTimeout(vt::kScreenSystemSetting);
        engine.scenes().add("MainMenu", [](vt::Engine& e) { e.createObject("MenuRoot"); });
    }
    ~Splash() override { vt::setScreenSleepTimeout(vt::kScreenSystemSetting); }
    // Null leaves the logo reference unset, which is how the tests get a splash without a logo.
    // The component is added and wired inside one build, so the reference is there before the
    // first frame.
    SpalshScreen& splash(vt::SceneObject* logo) {
        return engine.build([&]() -> SpalshScreen& {
            auto& s = engine.createObject("Splash").add<SpalshScreen>();
            if (logo) s.logo = *logo;
            return s;
        });
    }
    bool menuLoaded() const { return engine.sceneName() == "MainMenu"; }
};

TEST_F(Splash, TheLogoFadesInWhateverDrawsIt) {
    enum class Kind { Sprite, Renderer, Text };
    for (Kind kind : {Kind::Sprite, Kind::Renderer, Kind::Text}) {
        content::resetProcessState();
        // Each kind gets an engine of its own, so a splash or logo from the round before cannot
        // take part in this one.
        vt::Engine local;
        vt::SceneObject& logo = local.createObject("Logo");
        auto shared = std::make_shared<vt::Material>("logo", vt::Color{1, 1, 1, 0});
        vt::Renderer* other = nullptr;
        // Each branch sets a reader for the place where its kind keeps its alpha, so the checks
        // after the switch are the same for the three.
        std::function<float()> alpha;
        switch (kind) {
            case Kind::Sprite: {
                auto* s = &logo.add<vt::Sprite>();
                s->colour.a = 0;
                alpha = [s] { return s->colour.a; };
                break;
            }
            case Kind::Renderer: {
                auto* r = &logo.add<vt::Renderer>();
                r->setMaterials({shared});
                // A second renderer on the same material acts as a witness: fading the logo must
                // change a copy, or this object would fade in with it.
                other = &local.createObject("SameMaterial").add<vt::Renderer>();
                other->setMaterials({shared});
                alpha = [r] { return r->material(0)->colour.a; };
                break;
            }
            case Kind::Text: {
                auto* t = &logo.add<vt::Text3D>("VELOTRAX");
                t->colour.a = 0;
                alpha = [t] { return t->colour.a; };
                break;
            }
        }
        local.build([&] { local.createObject("Splash").add<SpalshScreen>().logo = logo; });
        // The first check falls in the middle of the fade: alpha must have left 0 and not yet have
        // reached 1, which rules out a jump to either end. After 40 more steps, 71 in all, it must
        // be done.
        for (int i = 0; i < 31; ++i) local.step(testing::kFrame);
        EXPECT_GT(alpha(), 0.2f) << int(kind);
        EXPECT_LT(alpha(), 0.999f) << int(kind);
        for (int i = 0; i < 40; ++i) local.step(testing::kFrame);
        EXPECT_NEAR(alpha(), 1.0f, 1e-4f) << int(kind);
        if (other) {
            EXPECT_EQ(other->sharedMaterial(0)->colour.a, 0.0f) << "the shared material stays as it was";
        }
    }
}

TEST_F(Splash, LoadsTheMenuAfterTwoSecondsAndKeepsTheScreenAwake) {
    splash(nullptr);
    frames(1);
    EXPECT_EQ(vt::screenSleepTimeout(), vt::kScreenNeverSleeps);
    EXPECT_EQ(linesWith("no logo"), 1) << "a missing logo is only a look";
    // With the first frame this makes 111 frames, short of the two seconds; the 15 after it bring
    // the total to 126, just past them.
    frames(110);
    EXPECT_FALSE(menuLoaded());
    frames(15);
    EXPECT_TRUE(menuLoaded());
}

TEST_F(Splash, AHeldFingerLoadsAtOnceAndAHeldBackKeyQuits) {
    splash(nullptr);
    frames(10);
    // Pressed and not released: the splash reacts to a finger that is down, without waiting for it
    // to lift. By then 10 frames have passed, far from the timer's end.
    input().pressPointer({100, 100});
    frames(2);
    EXPECT_TRUE(menuLoaded()) << "long before the timer";
    EXPECT_FALSE(vt::quitRequested());

    content::resetProcessState();
    // The first engine has already gone on to the menu, so the back key is tried on a fresh splash
    // with the process state reset.
    vt::Engine local;
    local.build([&] { local.createObject("Splash").add<SpalshScreen>(); });
    local.step(testing::kFrame);
    local.module<vt::Input>().pressKey(vt::Key::Escape);
    local.step(testing::kFrame);
    EXPECT_TRUE(vt::quitRequested());
}

// ---- the main menu ----

constexpr std::array<const char*, 5> kButtons = {"Play", "Store", "more", "RateUs", "Quit"};

// Builds a main menu with its five buttons beside the bike and store panels it can open. The order
// of kButtons ties things together: it is the order of the renderers given to the menu and of the
// digits in pressedLooks(), so "01000" means that "Store" alone looks pressed.
class Menu : public MenuFixture {
protected:
    Menu() {
        engine.build([&] {
            bikePanel = &panel("BIKESelection");
            shopPanel = &panel("Store");
            menuPanel = &panel("MainMenu");
            menu = &menuPanel->add<MainMenu>();
            for (std::size_t i = 0; i < kButtons.size(); ++i) {
                // One column, 1.5 units apart: "Play" at height 2, then 0.5, -1, -2.5 and "Quit"
                // at -4.
                buttons.push_back(&button(kButtons[i], *menuPanel, {0, 2.0f - 1.5f * float(i)}));
                menu->menuButtonRenders.push_back(rendererOf(*buttons.back()));
            }
            menu->buttonTexture = {released, pressed};
            menu->uiCamera = *camera;
            menu->storeObject = *shopPanel;
            menu->BIKESelection = *bikePanel;
            bikePanel->setActive(false);
            shopPanel->setActive(false);
        });
        frames(1);
    }
    vt::SceneObject& named(std::string_view name) {
        for (auto* b : buttons)
            if (b->name() == name) return *b;
        throw std::logic_error("no such button");
    }
    // Which buttons show the pressed look, in list order.
    std::string pressedLooks() {
        // A 0 means just "not the pressed texture"; it does not prove that the released one is
        // shown.
        std::string out;
        for (auto* b : buttons) out += look(*b) == pressed.get() ? '1' : '0';
        return out;
    }
    // Undoes what one button did. Opened pages and the quit request are not part of the panels, so
    // they are cleared separately: without that, the "RateUs" row would still find the page opened
    // by "more" in the list.
    void backToTheMenu() {
        bikePanel->setActive(false);
        shopPanel->setActive(false);
        menuPanel->setActive(true);
        opened.clear();
        vt::clearQuitRequest();
        frames(1);
    }
    MainMenu* menu = nullptr;
    vt::SceneObject* menuPanel = nullptr;
    vt::SceneObject* bikePanel = nullptr;
    vt::SceneObject* shopPanel = nullptr;
    std::vector<vt::SceneObject*> buttons;
};

TEST_F(Menu, EachButtonShowsItsPressedLookAndActsOnTheRelease) {
    const std::string catalogue = engine.module<vt::PlatformServices>().settings().cataloguePageAddress;
    struct Case {
        const char* button;
        const char* pressedLooks;
        bool bikes, shop, page, quit;
    };
    // "more" and "RateUs" differ in their pressed look alone; both must open the same catalogue
    // address.
    const Case cases[] = {
        {"Play", "10000", true, false, false, false},  {"Store", "01000", false, true, false, false},
        {"more", "00100", false, false, true, false},  {"RateUs", "00010", false, false, true, false},
        {"Quit", "00001", false, false, false, true},
    };
    for (const Case& c : cases) {
        const int before = clicks();
        pressAt(pointOf(named(c.button)));
        EXPECT_EQ(pressedLooks(), c.pressedLooks) << c.button;
        EXPECT_EQ(clicks(), before + 1) << c.button;
        releaseAt(pointOf(named(c.button)));
        EXPECT_EQ(pressedLooks(), "00000") << c.button;
        EXPECT_EQ(bikePanel->activeSelf(), c.bikes) << c.button;
        EXPECT_EQ(shopPanel->activeSelf(), c.shop) << c.button;
        EXPECT_EQ(menuPanel->activeSelf(), !c.bikes && !c.shop) << c.button << ": the menu leaves with its panel";
        EXPECT_EQ(opened, c.page ? std::vector<std::string>{catalogue} : std::vector<std::string>{}) << c.button;
        EXPECT_EQ(vt::quitRequested(), c.quit) << c.button;
        // The menu keeps the pick of its last event, here the release, and it can still be read
        // after the panel has closed.
        ASSERT_TRUE(menu->hit);
        EXPECT_EQ(pickedName(*menu->hit), c.button);
        backToTheMenu();
    }
}

TEST_F(Menu, TheActionFollowsTheReleaseNotThePress) {
    // Store pressed, dragged off and let go over empty space: released look, nothing opens.
    pressAt(pointOf(named("Store")));
    input().movePointer(emptyPoint());
    frames(1);
    releaseAt(emptyPoint());
    EXPECT_EQ(pressedLooks(), "00000");
    EXPECT_TRUE(menuPanel->activeSelf());
    EXPECT_FALSE(shopPanel->activeSelf());
    // The release over empty space replaced the hit from the press, so no stale "Store" is left to
    // act on.
    EXPECT_FALSE(menu->hit);

    // Play pressed, let go over Quit: the game quits and the bikes never open.
    pressAt(pointOf(named("Play")));
    // The two buttons have different effects, a panel and a quit, so the result tells which end of
    // the gesture was used.
    releaseAt(pointOf(named("Quit")));
    EXPECT_TRUE(vt::quitRequested());
    EXPECT_FALSE(bikePanel->activeSelf());
}

TEST_F(Menu, AReleaseDuringADragKeepsThePressedLookUntilTheNextAcceptedRelease) {
    const vt::Vec2 play = pointOf(named("Play"));
    pressAt(play);
    // One frame: the finger lifts over Play, lands again and drags; the last event is the drag.
    input().releasePointer(play);
    input().pressPointer(play);
    input().movePointer(play + vt::Vec2(3, 0));
    frames(1);
    EXPECT_EQ(pressedLooks(), "10000");
    EXPECT_FALSE(bikePanel->activeSelf()) << "the release was ignored";
    frames(3);
    EXPECT_EQ(pressedLooks(), "10000") << "frames without events keep the drag state";
    // This release is accepted, since no drag follows it in its frame. It resets the look, and
    // being over empty space it opens nothing.
    releaseAt(emptyPoint());
    EXPECT_EQ(pressedLooks(), "00000");
    EXPECT_FALSE(bikePanel->activeSelf());
}

TEST_F(Menu, OtherCollidersClickWithoutALookMissesAreSilentAndEscapeQuits) {
    // A button on the menu's panel that is not in its renderer list: it has a collider to hit but
    // no look to change and no action.
    vt::SceneObject& logo = button("Logo", *menuPanel, {-2, 4});
    int before = clicks();
    tap(logo);
    EXPECT_EQ(clicks(), before + 1);
    EXPECT_EQ(pressedLooks(), "00000");
    EXPECT_TRUE(menuPanel->activeSelf());
    before = clicks();
    tapAt(emptyPoint());
    EXPECT_EQ(clicks(), before);
    EXPECT_FALSE(vt::quitRequested());
    keyUp(vt::Key::Escape);
    EXPECT_TRUE(vt::quitRequested());
}

TEST_F(Menu, ShortListsAndAMissingCameraOrSoundLogAndSkipOnlyTheirStep) {
    // Two renderers remain, for "Play" and "Store", so "Quit" at position 4 has none. The single
    // texture left is the released one; "Play" still has its renderer and so gets as far as the
    // missing pressed texture at position 1.
    menu->menuButtonRenders.resize(2);
    menu->buttonTexture.resize(1);
    pressAt(pointOf(named("Quit")));
    EXPECT_EQ(linesWith("button renderer 4 is missing"), 1);
    releaseAt(pointOf(named("Quit")));
    EXPECT_TRUE(vt::quitRequested()) << "the action still happens";
    pressAt(pointOf(named("Play")));
    EXPECT_EQ(linesWith("button texture 1 is missing"), 1);
    releaseAt(emptyPoint());
    vt::clearQuitRequest();
    menu->menuButtonRenders.clear();
    for (auto* b : buttons) menu->menuButtonRenders.push_back(rendererOf(*b));
    menu->buttonTexture = {released, pressed};

    SoundController::resetProcessState();
    // Counts the whole log instead of searching for a phrase, so a line with any wording would be
    // noticed.
    std::size_t linesBefore = lines.size();
    pressAt(pointOf(named("Store")));
    EXPECT_EQ(lines.size(), linesBefore) << "no sound controller: no click and no line";
    EXPECT_EQ(pressedLooks(), "01000") << "the rest of the press goes on";
    releaseAt(emptyPoint());
    linesBefore = lines.size();
    // A tap is a press and a release, and each makes its own pick, so losing the camera is logged
    // twice and "Play" does not open the bikes.
    menu->uiCamera.reset();
    tap(named("Play"));
    EXPECT_FALSE(bikePanel->activeSelf());
    EXPECT_EQ(lines.size(), linesBefore + 2) << "one line for the press and one for the release";
    EXPECT_EQ(linesWith("no camera"), 2);
}

}  // namespace
}  // namespace velotrax
