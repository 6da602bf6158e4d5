// The window's options screen, in the real window game on SDL's offscreen driver: opened from
// the settings panel and by its keys (real SDL key events through the event pump), a level set
// with the pointer, closed by Escape and by BACK, the game frozen and held back meanwhile, and the
// value still there when the game starts again. Each language's screen is saved as a picture
// (options-<language>.png in the test's data folder).
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/autopilot.h"
#include "app/options.h"
#include "app/window_game.h"
#include "content/ControlHints.h"
#include "content/player_options.h"
#include "platform/audio/audio_system.h"
#include "content/process_state.h"
#include "platform/core/device.h"
#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/prefs/sqlite_preferences.h"
#include "platform/render/render_world.h"
#include "platform/services/png_image.h"
#include "platform/ui/label.h"
#include "platform/ui/ui_root.h"
#include "platform/ui/sprite.h"
#include "platform/ui/widget.h"
#include "ride/GamePlayController.h"
#include "window_fixture.h"

namespace velotrax::app {
namespace {

namespace fs = std::filesystem;

using namespace window_fixture;

class OptionsWindow : public WindowTest {
protected:
    OptionsWindow() : WindowTest("velotrax-options-") {}
    void SetUp() override {
        WindowTest::SetUp();
        useOffscreenDrivers(/*keepGiven=*/true);
        options.seed = 5;
        options.maxSeconds = 60;
    }
};

vt::SceneObject* shownObject(vt::Engine& engine, const std::string& name) { return engine.findActive(name); }

// The screen point of a widget's canvas point at `share` of its width from the left edge.
vt::Vec2 pointOn(vt::Engine& engine, const std::string& name, float share = 0.5f) {
    vt::SceneObject* o = engine.findActive(name);
    if (!o || !o->get<vt::Widget>()) return {-1, -1};
    const vt::UiRect r = o->get<vt::Widget>()->canvasRect();
    return engine.module<vt::UiRoot>().canvasToScreen({r.min.x + share * (r.max.x - r.min.x), r.centre().y});
}

std::string textOf(vt::Engine& engine, const std::string& path) {
    vt::SceneObject* root = engine.findActive("Options Screen");
    vt::SceneObject* o = root ? root->findChild(path) : nullptr;
    return o && o->get<vt::Label>() ? o->get<vt::Label>()->text : "<none>";
}

// Steps one a frame, the first once `object` has been up on `scene` for 40 frames.
FrameScript afterShown(std::string scene = "Game", std::string object = "btn_start") {
    FrameScript s;
    s.begin = [scene, object](vt::Engine& e) { return e.sceneName() == scene && e.findActive(object); };
    s.lead = 40;
    return s;
}

TEST_F(OptionsWindow, OpenedFromSettingsAndByKeysChangedWithThePointerAndKeptForTheNextStart) {
    bool openedFromPanel = false, frozen = false, heldBack = false, closedByEscape = false, restored = false;
    bool openedByO = false, closedByF1 = false, openedByF1 = false, closedByBack = false;
    float levelAfterTap = -1, heard = -1;
    std::string screenTitle, startSprite;
    FrameScript s = afterShown();
    append(s, tapAt([](vt::Engine& e) { return pointOn(e, "btn_settings"); }));
    append(s, tapAt([](vt::Engine& e) { return pointOn(e, "btn_options"); }));
    s.steps.push_back([&](vt::Engine& e) {
        openedFromPanel = shownObject(e, "Options Screen") != nullptr;
        frozen = e.time().timeScale == 0;
        heldBack = e.module<vt::Input>().heldBackFromGame();
        return true;
    });
    // A quarter of the way along the music bar.
    append(s, tapAt([](vt::Engine& e) { return pointOn(e, "Options Bar - Music", 0.25f); }));
    s.steps.push_back([&](vt::Engine& e) {
        levelAfterTap = content::currentPlayerOptions().musicVolume;
        heard = e.module<vt::AudioSystem>().channelLevel(vt::AudioChannel::Music);
        return true;
    });
    append(s, pressKey(SDL_SCANCODE_ESCAPE));
    s.steps.push_back([&](vt::Engine& e) {
        closedByEscape = !shownObject(e, "Options Screen") && !e.module<vt::Input>().heldBackFromGame();
        restored = e.time().timeScale == 0;  // the settings panel froze the title before
        return true;
    });
    append(s, pressKey(SDL_SCANCODE_O));
    s.steps.push_back([&](vt::Engine& e) { return openedByO = shownObject(e, "Options Screen") != nullptr; });
    append(s, pressKey(SDL_SCANCODE_F1));
    s.steps.push_back([&](vt::Engine& e) { return closedByF1 = !shownObject(e, "Options Screen"); });
    append(s, pressKey(SDL_SCANCODE_F1));
    s.steps.push_back([&](vt::Engine& e) { return openedByF1 = shownObject(e, "Options Screen") != nullptr; });
    // The language: the device's, then English, then Japanese; the screen follows at once.
    append(s, tapAt([](vt::Engine& e) { return pointOn(e, "Options Button - Language"); }));
    append(s, tapAt([](vt::Engine& e) { return pointOn(e, "Options Button - Language"); }));
    s.steps.push_back([&](vt::Engine& e) {
        screenTitle = textOf(e, "Label - Options Title");
        return true;
    });
    append(s, tapAt([](vt::Engine& e) { return pointOn(e, "Options Back"); }));
    s.steps.push_back([&](vt::Engine& e) { return closedByBack = !shownObject(e, "Options Screen"); });
    // Closed on the title, the scene is made again in the new language.
    s.steps.push_back([&](vt::Engine& e) {
        vt::SceneObject* start = e.findActive("btn_start");
        if (!start) return false;
        startSprite = start->get<vt::Sprite>()->spriteName;
        return !startSprite.empty();
    });

    EXPECT_EQ(runScript(options, s), 0);
    ASSERT_EQ(s.next, s.steps.size()) << "the script stopped at step " << s.next;
    EXPECT_TRUE(openedFromPanel);
    EXPECT_TRUE(frozen);
    EXPECT_TRUE(heldBack);
    EXPECT_FLOAT_EQ(levelAfterTap, 0.25f);
    EXPECT_FLOAT_EQ(heard, 0.25f);
    EXPECT_TRUE(closedByEscape);
    EXPECT_TRUE(restored);
    EXPECT_TRUE(openedByO);
    EXPECT_TRUE(closedByF1);
    EXPECT_TRUE(openedByF1);
    EXPECT_TRUE(closedByBack);
    EXPECT_EQ(screenTitle, "オプション");
    EXPECT_EQ(startSprite, "start_Japanese");

    // The next start reads it, and the screen shows it.
    content::resetProcessState();
    vt::clearQuitRequest();
    std::string shown;
    bool frozenRide = false, rideGoesOn = false;
    int distanceAtOpen = -1, distanceWhileOpen = -2;
    FrameScript again = afterShown();
    append(again, tapAt([](vt::Engine& e) { return pointOn(e, "btn_start"); }));
    for (int i = 0; i < 120; ++i) again.steps.push_back([](vt::Engine&) { return true; });
    append(again, pressKey(SDL_SCANCODE_O));
    again.steps.push_back([&](vt::Engine& e) {
        shown = textOf(e, "Options Row - Music/Options Bar - Music/Label - Value");
        frozenRide = e.time().timeScale == 0;
        distanceAtOpen = GamePlayController::distanceTravelled;
        return true;
    });
    for (int i = 0; i < 60; ++i) again.steps.push_back([](vt::Engine&) { return true; });
    again.steps.push_back([&](vt::Engine&) {
        distanceWhileOpen = GamePlayController::distanceTravelled;
        return true;
    });
    append(again, pressKey(SDL_SCANCODE_ESCAPE));
    again.steps.push_back([&](vt::Engine& e) {
        rideGoesOn = e.time().timeScale == 1 && !shownObject(e, "Options Screen");
        return true;
    });
    EXPECT_EQ(runScript(options, again), 0);
    EXPECT_EQ(shown, "25%");
    EXPECT_TRUE(frozenRide);
    EXPECT_GT(distanceAtOpen, 0) << "the ride was under way";
    EXPECT_EQ(distanceWhileOpen, distanceAtOpen) << "and stood still under the screen";
    EXPECT_TRUE(rideGoesOn);
    vt::SqlitePreferences stored(*options.prefsFile, vt::SqlitePreferences::Access::ReadOnly);
    EXPECT_FLOAT_EQ(stored.getFloat(content::OptionKeys::musicVolume, -1), 0.25f);
}

// From the ride kit's main menu: its OPTIONS button opens the screen, and while it is up neither
// a tap on the menu's QUIT under it nor the Escape that closes it (the main menu's quit key)
// reaches the menu.
TEST_F(OptionsWindow, TheRideKitsMainMenuOpensItAndSeesNothingWhileItIsUp) {
    options.scene = "MainMenu";
    bool opened = false, stillOpen = false, closed = false;
    FrameScript s = afterShown("MainMenu", "MainMenuPanel");
    append(s, tapAt([](vt::Engine& e) { return pointOn(e, "btn_options"); }));
    s.steps.push_back([&](vt::Engine& e) { return opened = shownObject(e, "Options Screen") != nullptr; });
    append(s, tapAt([](vt::Engine& e) { return buttonScreenPoint(e, "Quit").value_or(vt::Vec2(-1, -1)); }));
    s.steps.push_back([&](vt::Engine& e) {
        stillOpen = shownObject(e, "Options Screen") != nullptr && !vt::quitRequested();
        return true;
    });
    append(s, pressKey(SDL_SCANCODE_ESCAPE));
    for (int i = 0; i < 10; ++i) s.steps.push_back([](vt::Engine&) { return !vt::quitRequested(); });
    s.steps.push_back([&](vt::Engine& e) {
        closed = !shownObject(e, "Options Screen") && e.findActive("MainMenuPanel") != nullptr;
        return true;
    });
    EXPECT_EQ(runScript(options, s), 0);
    EXPECT_EQ(s.next, s.steps.size()) << "the game quit at step " << s.next;
    EXPECT_TRUE(opened);
    EXPECT_TRUE(stillOpen);
    EXPECT_TRUE(closed);
}

// Keys alone: the focus ring reaches the screen's buttons. Down to the bottom edge lands on BACK
// (the lowest button; the arrows do not wrap), and Return presses it.
TEST_F(OptionsWindow, TheFocusRingWalksItsButtonsAndReturnPressesBack) {
    bool opened = false, closed = false;
    FrameScript s = afterShown();
    append(s, pressKey(SDL_SCANCODE_O));
    s.steps.push_back([&](vt::Engine& e) { return opened = shownObject(e, "Options Screen") != nullptr; });
    for (int i = 0; i < 12; ++i) append(s, pressKey(SDL_SCANCODE_DOWN));
    append(s, pressKey(SDL_SCANCODE_RETURN));
    s.steps.push_back([&](vt::Engine& e) {
        closed = !shownObject(e, "Options Screen") && e.findActive("btn_start") != nullptr;
        return true;
    });
    EXPECT_EQ(runScript(options, s), 0);
    EXPECT_EQ(s.next, s.steps.size());
    EXPECT_TRUE(opened);
    EXPECT_TRUE(closed) << "Return on the ring's last button closed the screen";
}

// The screen in each language as the player sees it, saved for a look with the title (showing
// key hints, as this window has no accelerometer) and the settings panel it opens from.
TEST_F(OptionsWindow, TheScreenInEachLanguage) {
    const fs::path out = std::getenv("VT_TEST_DATA") ? fs::path(std::getenv("VT_TEST_DATA")) : home;
    for (const char* language : {"English", "Japanese", "Turkish"}) {
        SCOPED_TRACE(language);
        content::resetProcessState();
        vt::clearQuitRequest();
        options.language = language;
        options.windowSize = {540, 960};
        vt::Image shot, titleShot, settingsShot;
        std::string title, hint;
        FrameScript s = afterShown();
        // The title with its key hints (no accelerometer here), and the settings panel's way in.
        s.steps.push_back([&](vt::Engine& e) {
            titleShot = e.module<vt::RenderWorld>().captureScreen();
            vt::SceneObject* info = e.findActive("Label - Info Text");
            hint = info ? info->get<vt::Label>()->text : "";
            return true;
        });
        append(s, tapAt([](vt::Engine& e) { return pointOn(e, "btn_settings"); }));
        s.steps.push_back([&](vt::Engine& e) {
            settingsShot = e.module<vt::RenderWorld>().captureScreen();
            return true;
        });
        append(s, tapAt([](vt::Engine& e) { return pointOn(e, "btn_options"); }));
        s.steps.push_back([&](vt::Engine& e) {
            title = textOf(e, "Label - Options Title");
            shot = e.module<vt::RenderWorld>().captureScreen();
            return true;
        });
        EXPECT_EQ(runScript(options, s), 0);
        EXPECT_EQ(title, std::string(language) == "Japanese" ? "オプション"
                         : std::string(language) == "Turkish" ? "SEÇENEKLER"
                                                               : "OPTIONS");
        EXPECT_EQ(hint, content::ControlHints::hintText(language));
        for (const auto& [name, picture] : {std::pair{"options-", &shot}, {"title-", &titleShot}, {"settings-", &settingsShot}}) {
            ASSERT_GT(picture->width, 0) << name;
            const fs::path file = out / (name + std::string(language) + ".png");
            std::string why;
            EXPECT_TRUE(vt::writePngFile(file.string(), {picture->width, picture->height, picture->rgba}, &why)) << why;
        }
    }
}

}  // namespace
}  // namespace velotrax::app
