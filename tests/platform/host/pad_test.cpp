// A gamepad through the host's event pump, on SDL's virtual joysticks and offscreen video: the
// pad's arrival is seen, A/B/Y/Start are the HUD's keys while held, the left stick steers through
// the tilt ramp past its dead zone, and unplugging releases what the pad held.
// SDL drops pad events while no window of the program has keyboard focus, and the offscreen
// window never gets it, so the tests let pad events through in the background.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdlib>

#include "platform/core/engine.h"
#include "platform/host/desktop_host.h"

namespace vt {
namespace {

constexpr float kFrame = 0.05f;

// A pad whose virtual buttons and axes are numbered as SDL's controller buttons and axes.
int attachPad() {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.axis_mask = (1u << SDL_CONTROLLER_AXIS_MAX) - 1;
    desc.button_mask = (1u << SDL_CONTROLLER_BUTTON_MAX) - 1;
    desc.name = "test pad";
    return SDL_JoystickAttachVirtualEx(&desc);
}

std::unique_ptr<DesktopHost> openHost(Engine& engine) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    HostSettings settings;
    settings.sound = false;
    return DesktopHost::open(engine, settings);
}

class Pad : public ::testing::Test {
protected:
    void SetUp() override {
        host = openHost(engine);
        ASSERT_TRUE(host);
        plugIn();
    }
    void TearDown() override {
        if (stick) SDL_JoystickClose(stick);
        host.reset();
    }
    void plugIn() {
        device = attachPad();
        ASSERT_GE(device, 0) << SDL_GetError();
        ASSERT_TRUE(SDL_IsGameController(device));
        stick = SDL_JoystickOpen(device);
        ASSERT_TRUE(stick) << SDL_GetError();
        frame();
    }
    void unplug() {
        SDL_JoystickClose(stick);
        stick = nullptr;
        ASSERT_EQ(SDL_JoystickDetachVirtual(device), 0) << SDL_GetError();
    }
    // One host frame in the loop's order: events, the tilt, the engine's step.
    void frame() {
        host->events().pump();
        host->events().advanceTilt(kFrame);
        engine.step(kFrame);
    }
    void button(SDL_GameControllerButton b, bool down) {
        ASSERT_EQ(SDL_JoystickSetVirtualButton(stick, b, down ? SDL_PRESSED : SDL_RELEASED), 0);
        frame();
    }
    void leftStick(Sint16 x, int frames = 1) {
        ASSERT_EQ(SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, x), 0);
        for (int i = 0; i < frames; ++i) frame();
    }
    Input& input() { return engine.module<Input>(); }
    float tilt() { return input().acceleration().x; }

    Engine engine;
    std::unique_ptr<DesktopHost> host;
    int device = -1;
    SDL_Joystick* stick = nullptr;
};

TEST_F(Pad, ButtonsAreTheHudKeysWhileHeld) {
    const struct { SDL_GameControllerButton button; Key key; } cases[] = {
        {SDL_CONTROLLER_BUTTON_A, Key::Space},
        {SDL_CONTROLLER_BUTTON_B, Key::Down},
        {SDL_CONTROLLER_BUTTON_Y, Key::C},
        {SDL_CONTROLLER_BUTTON_START, Key::Pause},
        {SDL_CONTROLLER_BUTTON_BACK, Key::Escape},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(SDL_GameControllerGetStringForButton(c.button));
        button(c.button, true);
        EXPECT_TRUE(input().keyWentDown(c.key));
        frame();
        EXPECT_TRUE(input().keyHeld(c.key)) << "still held a frame later";
        button(c.button, false);
        EXPECT_TRUE(input().keyWentUp(c.key));
        EXPECT_FALSE(input().keyHeld(c.key));
    }
    button(SDL_CONTROLLER_BUTTON_X, true);
    EXPECT_FALSE(input().anyKeyWentDown()) << "X is no key";
}

TEST_F(Pad, TheLeftStickSteersPastItsDeadZone) {
    const struct { Sint16 x; float tilt; } cases[] = {
        {4000, 0},                      // about 0.12: inside the dead zone
        {-4000, 0},
        {5500, 5500 / 32767.0f},        // just past it
        {32767, 1},
        {-32768, -1},                   // the negative range is one step longer
        {16384, 0.5f},
        {-16384, -0.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        leftStick(c.x, 10);  // half a second: past the ramp's rise
        EXPECT_NEAR(tilt(), c.tilt, 1e-3f);
        leftStick(0, 10);
        EXPECT_EQ(tilt(), 0.0f) << "a centred stick leaves no tilt";
    }
    leftStick(32767);
    EXPECT_GT(tilt(), 0.0f);
    EXPECT_LT(tilt(), 1.0f) << "full stick still ramps in";
}

TEST_F(Pad, UnpluggingReleasesWhatThePadHeld) {
    button(SDL_CONTROLLER_BUTTON_A, true);
    button(SDL_CONTROLLER_BUTTON_B, true);
    leftStick(32767, 10);
    ASSERT_TRUE(input().keyHeld(Key::Space));
    ASSERT_EQ(tilt(), 1.0f);

    unplug();
    frame();
    EXPECT_FALSE(input().keyHeld(Key::Space));
    EXPECT_FALSE(input().keyHeld(Key::Down));
    for (int i = 0; i < 4; ++i) frame();
    EXPECT_EQ(tilt(), 0.0f);

    plugIn();  // a pad plugged back in works again
    button(SDL_CONTROLLER_BUTTON_Y, true);
    EXPECT_TRUE(input().keyHeld(Key::C));
}

TEST_F(Pad, ARemovalWithoutButtonUpsFirstStillReleases) {
    // SDL here lets go of the buttons itself before it reports the removal; the pump does not
    // count on that.
    button(SDL_CONTROLLER_BUTTON_B, true);
    leftStick(-32768, 10);
    SDL_Event e{};
    e.type = SDL_CONTROLLERDEVICEREMOVED;
    e.cdevice.which = SDL_JoystickInstanceID(stick);
    PumpResult r;
    host->events().handle(e, r);
    for (int i = 0; i < 4; ++i) frame();
    EXPECT_FALSE(input().keyHeld(Key::Down));
    EXPECT_EQ(tilt(), 0.0f);
    unplug();  // SDL's own removal of a pad already let go of
    frame();
}

TEST_F(Pad, AKeyHeldOnTheKeyboardOutlastsThePad) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = SDL_SCANCODE_SPACE;
    SDL_PushEvent(&e);
    button(SDL_CONTROLLER_BUTTON_A, true);
    button(SDL_CONTROLLER_BUTTON_A, false);
    EXPECT_TRUE(input().keyHeld(Key::Space)) << "letting go of A leaves the keyboard's Space held";
    button(SDL_CONTROLLER_BUTTON_A, true);
    unplug();
    frame();
    EXPECT_TRUE(input().keyHeld(Key::Space)) << "unplugging leaves it held too";
    e.type = SDL_KEYUP;
    SDL_PushEvent(&e);
    frame();
    EXPECT_FALSE(input().keyHeld(Key::Space));
}

TEST(PadAtStart, APadPluggedInBeforeTheGameStartsIsOpened) {
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    const int device = attachPad();
    ASSERT_GE(device, 0) << SDL_GetError();
    SDL_Joystick* stick = SDL_JoystickOpen(device);
    ASSERT_TRUE(stick);
    Engine engine;
    auto host = openHost(engine);
    ASSERT_TRUE(host);
    host->events().pump();
    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_START, SDL_PRESSED);
    host->events().pump();
    engine.step(kFrame);
    EXPECT_TRUE(engine.module<Input>().keyHeld(Key::Pause));
    SDL_JoystickClose(stick);
    host.reset();
}

}  // namespace
}  // namespace vt
