// Keys through the event pump with a focus ring: on a menu the ring takes the arrows, Tab,
// Return, Space and (with a back target) Escape, and a press is the pointer down at the target's
// centre until the key is let go; without a back target Escape still reaches the game; while a
// ride runs every key reaches the game; a mouse press hides the ring, a modifier alone shows it not.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdlib>

#include "platform/core/engine.h"
#include "platform/host/desktop_host.h"

namespace vt {
namespace {

// Each test feeds hand-made SDL events straight to the host's event pump, steps the engine, and
// then reads what the game's Input and the focus ring made of them. The fixture's provider
// describes the screen from the menu and withBack fields, so a test changes screens just by
// setting a field between two keys. Positions are compared with target centres, which shows which
// target was pressed and not merely that one was.
constexpr float kFrame = 0.05f;
// A target's key is an untyped pointer, so these named arrays give each target an address that
// stays the same however often the provider refills the screen.
const char kButton[] = "button", kBack[] = "back";

class FocusKeys : public ::testing::Test {
protected:
    void SetUp() override {
        // Set before the host opens, because SDL picks its video driver when video starts.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        HostSettings settings;
        settings.sound = false;
        host = DesktopHost::open(engine, settings);
        ASSERT_TRUE(host);
        host->focusRing().addProvider([this](FocusScreen& s) {
            s.menu = menu;
            // Corners (100, 200) and (300, 260) put the centre at (200, 230), the point the press
            // tests expect.
            s.targets.push_back({kButton, {{100, 200}, {300, 260}}});
            // The trailing true marks the target as the one Escape presses; its centre is (150,
            // 70).
            if (withBack) s.targets.push_back({kBack, {{100, 50}, {200, 90}}, true});
        });
    }
    // Sends one key edge and runs one engine frame, so the went-down and went-up checks after a
    // call see that edge and no older one.
    void key(SDL_Scancode code, bool down) {
        // Zeroed, so the key's repeat count is 0 and the event reads as a fresh press.
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.scancode = code;
        PumpResult r;
        host->events().handle(e, r);
        engine.step(kFrame);
    }
    Input& input() { return engine.module<Input>(); }

    // Declared before the host, so it is destroyed after the host that was opened on it.
    Engine engine;
    std::unique_ptr<DesktopHost> host;
    bool menu = true;
    bool withBack = false;
};

TEST_F(FocusKeys, OnAMenuTheRingTakesItsKeysAndPressesAsATap) {
    // There is a single target and so nowhere to move, yet the keys must still be kept from the
    // game.
    for (SDL_Scancode code : {SDL_SCANCODE_DOWN, SDL_SCANCODE_UP, SDL_SCANCODE_LEFT, SDL_SCANCODE_TAB}) {
        key(code, true);
        EXPECT_FALSE(input().anyKeyWentDown()) << SDL_GetScancodeName(code);
        key(code, false);
    }
    EXPECT_TRUE(host->focusRing().shown());
    for (SDL_Scancode code : {SDL_SCANCODE_RETURN, SDL_SCANCODE_SPACE}) {
        SCOPED_TRACE(SDL_GetScancodeName(code));
        key(code, true);
        EXPECT_FALSE(input().anyKeyWentDown());
        EXPECT_TRUE(input().pointerWentDown());
        EXPECT_EQ(input().pointerPosition(), Vec2(200, 230));
        // A frame with no event tells a pointer that is held from one that only went down.
        engine.step(kFrame);
        EXPECT_TRUE(input().pointerHeld()) << "held while the key is";
        key(code, false);
        EXPECT_TRUE(input().pointerWentUp());
        EXPECT_EQ(input().pointerPosition(), Vec2(200, 230));
        // The game never saw this key go down, so it must not see it come up either.
        EXPECT_FALSE(input().keyWentUp(code == SDL_SCANCODE_SPACE ? Key::Space : Key::Return));
    }
}

TEST_F(FocusKeys, EscapePressesTheBackTargetElseReachesTheGame) {
    key(SDL_SCANCODE_ESCAPE, true);
    EXPECT_TRUE(input().keyWentDown(Key::Escape)) << "no back target: the game's back key";
    EXPECT_FALSE(input().pointerWentDown());
    key(SDL_SCANCODE_ESCAPE, false);
    EXPECT_TRUE(input().keyWentUp(Key::Escape));

    withBack = true;
    key(SDL_SCANCODE_ESCAPE, true);
    EXPECT_FALSE(input().keyWentDown(Key::Escape));
    EXPECT_TRUE(input().pointerWentDown());
    // The larger button would be the default focus, at (200, 230); landing on (150, 70) shows that
    // Escape goes to the back target and not to the focus.
    EXPECT_EQ(input().pointerPosition(), Vec2(150, 70));
    key(SDL_SCANCODE_ESCAPE, false);
    EXPECT_TRUE(input().pointerWentUp());
}

TEST_F(FocusKeys, DuringARideEveryKeyReachesTheGame) {
    menu = false;
    // With a back target present, Escape would be taken if the ride were ignored.
    withBack = true;
    for (const auto& [code, k] : {std::pair{SDL_SCANCODE_DOWN, Key::Down}, {SDL_SCANCODE_RETURN, Key::Return},
                                  {SDL_SCANCODE_SPACE, Key::Space}, {SDL_SCANCODE_ESCAPE, Key::Escape}}) {
        key(code, true);
        EXPECT_TRUE(input().keyWentDown(k)) << SDL_GetScancodeName(code);
        EXPECT_FALSE(input().pointerWentDown());
        key(code, false);
        EXPECT_TRUE(input().keyWentUp(k));
    }
    // shown() remembers that keys are in use even during a ride, while ring() gives a rectangle
    // only on a menu.
    EXPECT_TRUE(host->focusRing().shown()) << "keys used: the ring will show on the next menu";
    EXPECT_FALSE(host->focusRing().ring()) << "but not over the ride";
}

TEST_F(FocusKeys, AKeyHeldFromTheRideIsLetGoOnTheMenu) {
    menu = false;
    key(SDL_SCANCODE_SPACE, true);
    // The screen changes between press and release; the release has to follow whoever got the
    // press, not the screen it happens on.
    menu = true;
    key(SDL_SCANCODE_SPACE, false);
    EXPECT_TRUE(input().keyWentUp(Key::Space)) << "what the game saw go down, it sees come up";
    EXPECT_FALSE(input().pointerWentUp());
}

TEST_F(FocusKeys, AMousePressHidesTheRingAndAModifierAloneDoesNotShowIt) {
    key(SDL_SCANCODE_LCTRL, true);
    key(SDL_SCANCODE_LCTRL, false);
    EXPECT_FALSE(host->focusRing().ring()) << "Ctrl alone, as with a Ctrl+click";
    key(SDL_SCANCODE_G, true);
    EXPECT_TRUE(host->focusRing().ring()) << "any other key shows it";
    key(SDL_SCANCODE_G, false);
    key(SDL_SCANCODE_DOWN, true);
    ASSERT_TRUE(host->focusRing().ring());
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    PumpResult r;
    // No engine step follows, so the ring must be hidden as soon as the event is handled.
    host->events().handle(e, r);
    EXPECT_FALSE(host->focusRing().ring());
}

}  // namespace
}  // namespace vt
