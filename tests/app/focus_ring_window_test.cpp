// The real window game (SDL's offscreen driver) played with keys and a pad alone, through
// synthetic SDL events: from the shell's title start a ride, open and close the items and
// settings panels, pause and resume, and restart from the end popup (past an advert, if one is up); in the ride kit's flow go
// from the splash through the main menu to an environment and from its end-of-run screen back,
// with the back key where the game gives it a meaning and the panels' back buttons where it does
// not; and a pad plugged in mid-game. On
// the way the frames with the ring on are saved and checked: the ring's bright band runs round
// the button in focus.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/options.h"
#include "app/window_game.h"
#include "content/process_state.h"
#include "menus/BIKESelection.h"
#include "ride_ui/EndScoreDisplayer.h"
#include "platform/core/device.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/input/input.h"
#include "platform/render/render_world.h"
#include "platform/services/platform_services.h"
#include "platform/services/png_image.h"
#include "window_fixture.h"

namespace velotrax::app {
namespace {

namespace fs = std::filesystem;

using namespace window_fixture;

class KeysOnly : public WindowTest {
protected:
    KeysOnly() : WindowTest("velotrax-ring-") {}
    void SetUp() override {
        WindowTest::SetUp();
        useOffscreenDrivers();
        // The offscreen window never has focus; SDL drops pad events without it.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        vt::setDeviceLanguageOverride("English");
        options.seed = 5;
        options.maxSeconds = 150;
        options.windowSize = std::pair{540, 960};
        const char* keep = std::getenv("VT_RING_SHOTS");
        shots = keep && *keep ? fs::path(keep) : home / "shots";
        fs::create_directories(shots);
    }
    void TearDown() override {
        if (stick) SDL_JoystickClose(stick);
        vt::setDeviceLanguageOverride(std::nullopt);
        WindowTest::TearDown();
    }

    // Key down now, up three frames later.
    void key(const std::string& what, SDL_Scancode code, std::function<bool(vt::Engine&)> ready,
             std::function<void(vt::Engine&)> check = {}) {
        then(what, std::move(ready), [code, check](vt::Engine& e) {
            if (check) check(e);
            pushKey(code, true);
        });
        then(what + " (let go)", [](vt::Engine&) { return true; }, [code](vt::Engine&) { pushKey(code, false); }, 3);
    }
    // A pad button down now, up three frames later.
    void pad(const std::string& what, SDL_GameControllerButton b, std::function<bool(vt::Engine&)> ready,
             std::function<void(vt::Engine&)> check = {}) {
        then(what, std::move(ready), [this, b, check](vt::Engine& e) {
            if (check) check(e);
            SDL_JoystickSetVirtualButton(stick, b, SDL_PRESSED);
        });
        then(what + " (let go)", [](vt::Engine&) { return true; },
             [this, b](vt::Engine&) { SDL_JoystickSetVirtualButton(stick, b, SDL_RELEASED); }, 3);
    }
    void plugInPad() {
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.axis_mask = (1u << SDL_CONTROLLER_AXIS_MAX) - 1;
        desc.button_mask = (1u << SDL_CONTROLLER_BUTTON_MAX) - 1;
        desc.name = "test pad";
        padDevice = SDL_JoystickAttachVirtualEx(&desc);
        ASSERT_GE(padDevice, 0) << SDL_GetError();
        stick = SDL_JoystickOpen(padDevice);
        ASSERT_TRUE(stick) << SDL_GetError();
    }
    // Escape on a service overlay, when one is up: its close control.
    void closeAnyAdvert(const std::string& where, std::function<bool(vt::Engine&)> ready, std::string shot = "") {
        then("close an advert " + where, std::move(ready), [this, shot](vt::Engine& e) {
            if (!e.module<vt::PlatformServices>().topOverlay()) return;
            EXPECT_EQ(focused(), "overlay");
            if (!shot.empty()) shoot(e, shot);
            pushKey(SDL_SCANCODE_ESCAPE, true);
            pushKey(SDL_SCANCODE_ESCAPE, false);
        });
    }
    // One thing the player does once the screen is ready for it and has been for `settle` frames.
    void then(const std::string& what, std::function<bool(vt::Engine&)> ready, std::function<void(vt::Engine&)> act,
              int settle = 20) {
        names.push_back(what);
        script.steps.push_back([ready = std::move(ready), act = std::move(act), settle, frames = 0](vt::Engine& e) mutable {
            if (!ready(e)) {
                frames = 0;
                return false;
            }
            if (++frames < settle) return false;
            act(e);
            return true;
        });
    }

    // The name of the object in focus; "overlay" for a service overlay's close control.
    std::string focused() const {
        const void* key = host ? host->focusRing().focusKey() : nullptr;
        if (!key) return "";
        if (const vt::ServiceOverlay* top = engine->module<vt::PlatformServices>().topOverlay())
            return key == top ? "overlay" : key == &top->actionButton ? "install" : "?";
        for (const vt::FocusTarget& t : host->focusRing().screen().targets)
            if (t.key == key) return static_cast<const vt::SceneObject*>(key)->name();
        return "";
    }

    // The last frame drawn, saved, with the ring's band checked all round the focused target.
    void shoot(vt::Engine& engine, const std::string& name) {
        const vt::Image image = engine.module<vt::RenderWorld>().captureScreen();
        ASSERT_FALSE(image.empty());
        ASSERT_TRUE(vt::writePngFile(shots / (name + ".png"), {image.width, image.height, image.rgba}));
        const vt::FocusRing& ring = host->focusRing();
        ASSERT_TRUE(ring.shown()) << name;
        const vt::FocusTarget* target = nullptr;
        for (const vt::FocusTarget& t : ring.screen().targets)
            if (t.key == ring.focusKey()) target = &t;
        ASSERT_TRUE(target) << name << ": nothing in focus";
        // At 960 pixels tall the band is 5 pixels wide, 8 to 13 pixels outside the target.
        const float out = 10;
        const auto yellow = [&](float x, float y) {
            const int px = int(x), row = image.height - 1 - int(y);
            if (px < 0 || row < 0 || px >= image.width || row >= image.height) return false;
            const uint8_t* p = &image.rgba[(std::size_t(row) * image.width + px) * 4];
            return p[0] > 225 && p[1] > 180 && p[1] < 235 && p[2] < 70;
        };
        // Targets are in game-area pixels; the picture is the whole window, bars included.
        const vt::Vec2 bars(float(host->gameArea().x), float(host->gameArea().y));
        const vt::FocusRect r{target->rect.min + bars, target->rect.max + bars};
        int hits = 0, all = 0;
        for (float x = r.min.x + 2; x < r.max.x - 2; x += 3, all += 2)
            hits += yellow(x, r.max.y + out) + yellow(x, r.min.y - out);
        for (float y = r.min.y + 2; y < r.max.y - 2; y += 3, all += 2)
            hits += yellow(r.min.x - out, y) + yellow(r.max.x + out, y);
        EXPECT_GT(hits, all * 8 / 10) << name << ": the ring round " << focused();
    }

    // Runs the steps in the window; true when every one was done.
    void play() {
        WindowRun run;
        run.hostOpened = [this](vt::DesktopHost& h) { host = &h; };
        run.beforeStep = [this](vt::Engine& e) {
            engine = &e;
            script(e);
        };
        const int status = runWindowQuietly(options, std::move(run));
        host = nullptr;
        EXPECT_EQ(status, 0);
        EXPECT_EQ(script.next, script.steps.size()) << "stuck at: " << (script.done() ? "" : names[script.next]);
    }

    fs::path shots;
    FrameScript script;
    std::vector<std::string> names;  // each step's, for a script that stops
    vt::DesktopHost* host = nullptr;
    vt::Engine* engine = nullptr;
    int padDevice = -1;
    SDL_Joystick* stick = nullptr;
};

bool up(vt::Engine& e, const char* name) { return e.findActive(name) != nullptr; }
bool riding(vt::Engine& e) { return up(e, "Label - Score") && e.time().timeScale > 0 && !up(e, "btn_play"); }

TEST_F(KeysOnly, TheShellFromTitleToRideAndRestart) {
    options.scene = "Game";
    const auto title = [](vt::Engine& e) { return e.sceneName() == "Game" && up(e, "btn_start") && !up(e, "btn_items_close") && !up(e, "btn_settings_close"); };
    key("show the ring", SDL_SCANCODE_DOWN, title);
    key("down to the items", SDL_SCANCODE_DOWN, title, [this](vt::Engine& e) {
        EXPECT_EQ(focused(), "btn_start");
        shoot(e, "title");
    });
    key("open the items", SDL_SCANCODE_RETURN, title, [this](vt::Engine&) { EXPECT_EQ(focused(), "btn_items"); });
    const auto items = [](vt::Engine& e) { return up(e, "btn_items_close"); };
    key("a bike of the items panel", SDL_SCANCODE_RIGHT, items);
    then("look at the items panel", items, [this](vt::Engine& e) {
        EXPECT_NE(focused().find("btn_"), std::string::npos) << focused();
        EXPECT_NE(focused(), "btn_items") << "the title's buttons lie under the panel";
        shoot(e, "items");
    });
    key("close the items by the back key", SDL_SCANCODE_ESCAPE, items);
    key("over to the settings", SDL_SCANCODE_RIGHT, title);
    key("open the settings", SDL_SCANCODE_SPACE, title, [this](vt::Engine&) { EXPECT_EQ(focused(), "btn_settings"); });
    const auto settings = [](vt::Engine& e) { return up(e, "btn_settings_close"); };
    key("a switch of the settings", SDL_SCANCODE_DOWN, settings);
    then("look at the settings", settings, [this](vt::Engine& e) { shoot(e, "settings"); });
    key("close the settings by the back key", SDL_SCANCODE_ESCAPE, settings);
    key("start the ride", SDL_SCANCODE_RETURN, title, [this](vt::Engine&) {
        EXPECT_EQ(focused(), "btn_start") << "the closed panel's button gone, back to the default";
    });
    then("the ride runs: arrows steer", riding, [this](vt::Engine&) {
        EXPECT_FALSE(host->focusRing().screen().menu);
        // The pause button, tapped with the mouse: that hides the ring.
        SDL_Event e{};
        e.type = SDL_MOUSEBUTTONDOWN;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = 590 * 540 / 640;
        e.button.y = 960 - 1085 * 960 / 1136;
        SDL_PushEvent(&e);
        e.type = SDL_MOUSEBUTTONUP;
        SDL_PushEvent(&e);
    });
    const auto paused = [](vt::Engine& e) { return up(e, "btn_play") && e.time().timeScale == 0; };
    key("a key on the pause screen", SDL_SCANCODE_UP, paused, [this](vt::Engine&) {
        EXPECT_FALSE(host->focusRing().shown()) << "the mouse hid it";
    });
    key("resume", SDL_SCANCODE_RETURN, paused, [this](vt::Engine& e) {
        EXPECT_EQ(focused(), "btn_play");
        shoot(e, "pause");
    });
    const auto ended = [](vt::Engine& e) { return up(e, "btn_restart"); };
    // The game over may put an advert over the popup: its close control is all there is then.
    closeAnyAdvert("over the end popup", ended, "advert");
    const auto endPopup = [](vt::Engine& e) { return up(e, "btn_restart") && !e.module<vt::PlatformServices>().topOverlay(); };
    key("restart from the end popup", SDL_SCANCODE_RETURN, endPopup, [this](vt::Engine& e) {
        EXPECT_EQ(focused(), "btn_restart");
        shoot(e, "end-popup");
    });
    // Restart loads the scene again: its title, maybe under a full-screen advert.
    then("the title again", [](vt::Engine& e) { return up(e, "btn_start") && !up(e, "btn_restart"); },
         [](vt::Engine&) {});
    play();
}

TEST_F(KeysOnly, TheRideKitFromSplashToAnEnvironment) {
    options.scene = "Splash";
    options.windowSize = std::pair{800, 960};  // bars at the sides: the ring still sits on its button
    const auto mainMenu = [](vt::Engine& e) { return e.sceneName() == "MainMenu" && up(e, "Play"); };
    const auto bikes = [](vt::Engine& e) { return up(e, "next"); };
    const auto places = [](vt::Engine& e) { return up(e, "highway"); };
    key("show the ring", SDL_SCANCODE_DOWN, mainMenu);
    key("play", SDL_SCANCODE_RETURN, mainMenu, [this](vt::Engine& e) {
        EXPECT_EQ(focused(), "Play");
        shoot(e, "kit-main-menu");
    });
    key("back to the main menu: the game's own back key", SDL_SCANCODE_ESCAPE, bikes, [this](vt::Engine& e) {
        EXPECT_EQ(focused(), "play");
        shoot(e, "kit-bikes");
    });
    key("play again", SDL_SCANCODE_RETURN, mainMenu);
    key("on to the environments", SDL_SCANCODE_RETURN, bikes);
    key("back by the panel's back button", SDL_SCANCODE_ESCAPE, places, [this](vt::Engine& e) { shoot(e, "kit-environments"); });
    key("on to the environments again", SDL_SCANCODE_RETURN, bikes);
    key("the next card", SDL_SCANCODE_RIGHT, places);
    key("ride there", SDL_SCANCODE_RETURN, places, [this](vt::Engine&) { EXPECT_EQ(focused(), "city"); });
    then("in the environment", [](vt::Engine& e) { return e.sceneName() == "cityGameplay"; }, [](vt::Engine&) {});
    // Ridden into the traffic by nobody steering: the end-of-run screen, its own camera over the ride.
    const auto endScreen = [](vt::Engine& e) {
        const EndScoreDisplayer* end = e.findBehaviour<EndScoreDisplayer>();
        return end && end->buttonsIn();
    };
    closeAnyAdvert("over the end screen", endScreen);
    const auto endButtons = [endScreen](vt::Engine& e) {
        return endScreen(e) && !e.module<vt::PlatformServices>().topOverlay();
    };
    key("back to the main menu", SDL_SCANCODE_ESCAPE, endButtons, [this](vt::Engine& e) {
        EXPECT_EQ(focused(), "PlayAgainButton");
        shoot(e, "kit-end-screen");
    });
    then("on the main menu", mainMenu, [](vt::Engine&) {});
    play();
}

// A pad plugged in on the title works the menus at once: D-pad and A, B back, the stick; in the
// ride B is the brake again.
TEST_F(KeysOnly, APadPluggedInMidGame) {
    options.scene = "Game";
    const auto title = [](vt::Engine& e) { return e.sceneName() == "Game" && up(e, "btn_start") && !up(e, "btn_items_close"); };
    then("plug in a pad", title, [this](vt::Engine&) { plugInPad(); });
    pad("show the ring", SDL_CONTROLLER_BUTTON_DPAD_DOWN, title);
    pad("down to the items", SDL_CONTROLLER_BUTTON_DPAD_DOWN, title,
        [this](vt::Engine&) { EXPECT_EQ(focused(), "btn_start"); });
    pad("open the items", SDL_CONTROLLER_BUTTON_A, title, [this](vt::Engine&) { EXPECT_EQ(focused(), "btn_items"); });
    pad("close them by B", SDL_CONTROLLER_BUTTON_B, [](vt::Engine& e) { return up(e, "btn_items_close"); });
    then("the stick down", title, [this](vt::Engine&) {
        EXPECT_EQ(focused(), "btn_start");
        SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTY, 32767);
    });
    then("and back", title, [this](vt::Engine&) {
        EXPECT_EQ(focused(), "btn_items") << "down from the start button";
        SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTY, 0);
    });
    then("the stick up", title, [this](vt::Engine&) { SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTY, -32768); });
    then("and back", title, [this](vt::Engine&) { SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTY, 0); });
    pad("start the ride", SDL_CONTROLLER_BUTTON_A, title, [this](vt::Engine&) { EXPECT_EQ(focused(), "btn_start"); });
    then("brake with B", riding, [this](vt::Engine&) { SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_B, SDL_PRESSED); });
    then("braking", [](vt::Engine&) { return true; }, [this](vt::Engine& e) {
        EXPECT_TRUE(e.module<vt::Input>().keyHeld(vt::Key::Down)) << "B is the brake while riding";
        SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_B, SDL_RELEASED);
    });
    play();
}

}  // namespace
}  // namespace velotrax::app
