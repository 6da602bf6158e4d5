// The event pump on a real (offscreen) SDL window and the sound queue on SDL's dummy device.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdlib>
#include <vector>

#include "platform/core/engine.h"
#include "platform/host/desktop_host.h"
#include "platform/host/desktop_window.h"
#include "platform/host/event_pump.h"
#include "platform/host/sdl_audio_output.h"
#include "platform/input/input.h"

namespace vt {
namespace {

// Events are handed straight to the pump and not through SDL's queue, so a test decides exactly
// what arrives. The tests step the engine before they read Input, which is when the fed events
// show.
class PumpTest : public ::testing::Test {
protected:
    void SetUp() override {
        // SDL picks its video driver during SDL_Init, so the variable has to be set before that
        // call.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0) << SDL_GetError();
        window = DesktopWindow::open("pump test");
        ASSERT_TRUE(window);
        // The game is 640 pixels wide at this height, so each bar takes (1000 - 640) / 2 = 180
        // pixels.
        SDL_SetWindowSize(window->sdlWindow(), 1000, 1136);  // a wide window: bars left and right
        pump = std::make_unique<EventPump>(engine.module<Input>(), *window);
    }
    void TearDown() override {
        // The pump was built on the window, so it goes first, and both must be gone before
        // SDL_Quit takes down the video system under them.
        pump.reset();
        window.reset();
        SDL_Quit();
    }
    Input& input() { return engine.module<Input>(); }
    PumpResult feed(const SDL_Event& e) {
        PumpResult r;
        pump->handle(e, r);
        return r;
    }
    void key(SDL_Scancode code, bool down, Uint16 mod = 0) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.scancode = code;
        e.key.keysym.mod = mod;
        feed(e);
    }
    // which names the device the event comes from; passing SDL_TOUCH_MOUSEID imitates the mouse
    // event SDL makes from a touch.
    void mouse(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        e.button.which = which;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        feed(e);
    }
    // SDL gives finger positions as fractions of the window, 0 to 1 from the top left, and not in
    // pixels as for the mouse.
    void finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        feed(e);
    }
    void windowEvent(Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        feed(e);
    }

    Engine engine;
    std::unique_ptr<DesktopWindow> window;
    std::unique_ptr<EventPump> pump;
};

TEST_F(PumpTest, MouseIsThePointerInGamePixelsAndTouchCopiesAreIgnored) {
    ASSERT_EQ(window->windowSize(), (PixelSize{1000, 1136}));
    // x loses the left bar, 500 - 180 = 320. Window y runs down and game y runs up, so 1136 - 136
    // = 1000.
    mouse(SDL_MOUSEBUTTONDOWN, 500, 136);
    engine.step(0.016f);
    EXPECT_TRUE(input().pointerWentDown());
    EXPECT_EQ(input().pointerPosition(), Vec2(320, 1000));  // centred game, y up from its bottom
    mouse(SDL_MOUSEBUTTONUP, 500, 136, SDL_TOUCH_MOUSEID);  // SDL's copy of a touch
    engine.step(0.016f);
    EXPECT_TRUE(input().pointerHeld());
    mouse(SDL_MOUSEBUTTONUP, 190, 1136);
    engine.step(0.016f);
    EXPECT_TRUE(input().pointerWentUp());
    EXPECT_EQ(input().pointerPosition(), Vec2(10, 0));
}

TEST_F(PumpTest, OnlyTheFirstFingerIsThePointer) {
    // The middle of the window is (500, 568) in pixels, which is (320, 568) in the game. Finger 7
    // came first, so neither the press nor the release of finger 8 moves or lifts the pointer.
    finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f);
    finger(SDL_FINGERDOWN, 8, 0.9f, 0.1f);
    engine.step(0.016f);
    EXPECT_TRUE(input().pointerHeld());
    EXPECT_EQ(input().pointerPosition(), Vec2(320, 568));
    finger(SDL_FINGERUP, 8, 0.9f, 0.1f);
    engine.step(0.016f);
    EXPECT_TRUE(input().pointerHeld());
    finger(SDL_FINGERUP, 7, 0.5f, 0.5f);
    engine.step(0.016f);
    EXPECT_TRUE(input().pointerWentUp());
}

TEST_F(PumpTest, PressFilterKeepsTakenPressesFromTheGame) {
    std::vector<Vec2> taken;
    // Returning true takes the press, and the position arrives in game pixels. The matching
    // release is kept from the game as well, yet the filter is asked only once, for the press.
    pump->setPressFilter([&](Vec2 p) {
        taken.push_back(p);
        return true;
    });
    mouse(SDL_MOUSEBUTTONDOWN, 500, 568);
    mouse(SDL_MOUSEBUTTONUP, 500, 568);
    engine.step(0.016f);
    EXPECT_FALSE(input().pointerWentDown());
    EXPECT_FALSE(input().pointerWentUp());
    ASSERT_EQ(taken.size(), 1u);
    EXPECT_EQ(taken[0], Vec2(320, 568));
}

TEST_F(PumpTest, KeysFullScreenAndFocusLoss) {
    key(SDL_SCANCODE_SPACE, true);
    engine.step(0.016f);
    EXPECT_TRUE(input().keyWentDown(Key::Space));

    // Alt+Enter switches full screen and is no Return for the game.
    key(SDL_SCANCODE_RETURN, true, KMOD_LALT);
    engine.step(0.016f);
    EXPECT_TRUE(window->fullscreen());
    EXPECT_FALSE(input().keyHeld(Key::Return));
    key(SDL_SCANCODE_F11, true);
    engine.step(0.016f);
    EXPECT_FALSE(window->fullscreen());
    EXPECT_FALSE(input().keyHeld(Key::F11));

    // Space is still down from the start of the test, as no release was fed. Losing focus has to
    // let go of both it and the pointer, since their releases may never reach this window.
    mouse(SDL_MOUSEBUTTONDOWN, 500, 568);
    windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    engine.step(0.016f);
    EXPECT_FALSE(input().keyHeld(Key::Space));
    EXPECT_FALSE(input().pointerHeld());
}

TEST_F(PumpTest, SteeringKeysTiltTheDeviceAndCloseEndsTheLoop) {
    key(SDL_SCANCODE_D, true);
    // The tilt moves with time and not at once: 0.15 s is enough to go from rest to full. The 0.25
    // s further down cover the longer way from +1 to -1.
    for (int i = 0; i < 15; ++i) pump->advanceTilt(0.01f);
    engine.step(0.016f);
    EXPECT_NEAR(input().acceleration().x, 1.0f, 1e-4f);
    EXPECT_TRUE(input().keyHeld(Key::D));  // still a key for the game too
    key(SDL_SCANCODE_D, false);
    key(SDL_SCANCODE_LEFT, true);
    for (int i = 0; i < 25; ++i) pump->advanceTilt(0.01f);
    engine.step(0.016f);
    EXPECT_NEAR(input().acceleration().x, -1.0f, 1e-4f);
    windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);  // a held steering key is let go too
    // One long step has to bring the tilt back to exactly 0 without running past it.
    pump->advanceTilt(0.2f);
    engine.step(0.016f);
    EXPECT_FLOAT_EQ(input().acceleration().x, 0.0f);

    SDL_Event close{};
    close.type = SDL_WINDOWEVENT;
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    EXPECT_TRUE(feed(close).quit);
}

TEST(SoundQueue, CapsWhatWaitsAndStartsWithACushion) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
    {
        // The inner scope closes the device before the audio subsystem is shut down below.
        auto out = SdlAudioOutput::open();
        ASSERT_TRUE(out);
        out->setPaused(true);  // nothing drains while the test counts
        const std::size_t rate = std::size_t(out->sampleRate());
        // The buffer holds two floats per frame, one for each channel, while submit and the
        // counters work in frames.
        std::vector<float> tenMs(rate / 100 * 2, 0.25f);
        out->submit(tenMs.data(), rate / 100);
        // The first submit puts a cushion of kCushionSeconds in the queue as well, so the count is
        // the cushion plus these 10 ms.
        EXPECT_EQ(out->queuedFrames(), std::size_t(rate * SdlAudioOutput::kCushionSeconds) + rate / 100);
        EXPECT_EQ(out->droppedFrames(), 0u);

        std::vector<float> second(rate * 2, 0.25f);
        out->submit(second.data(), rate);
        EXPECT_EQ(out->queuedFrames(), out->maxQueuedFrames());
        EXPECT_EQ(out->queuedFrames(), rate / 10);
        // The queue is capped at a tenth of a second and the rest is dropped. At 48000 Hz that
        // keeps 4800 of 48000 + 480 + cushion frames, so 43680 + cushion are counted as dropped.
        EXPECT_EQ(out->droppedFrames(), rate + rate / 100 + std::size_t(rate * SdlAudioOutput::kCushionSeconds) - rate / 10);
    }
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

TEST(SoundQueue, NoDeviceMeansNoOutput) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    SDL_InitSubSystem(SDL_INIT_AUDIO);  // may refuse the driver already; either way no device opens
    EXPECT_FALSE(SdlAudioOutput::open());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace
}  // namespace vt

namespace vt {
namespace {

TEST(SystemLanguage, ComesFromTheSystemLocale) {
    struct Case {
        const char* lang;
        const char* expected;
    };
    for (const Case& c : {Case{"ja_JP.UTF-8", "Japanese"}, Case{"tr_TR.UTF-8", "Turkish"}, Case{"en_GB.UTF-8", "English"},
                          Case{"C", "Unknown"}}) {
        setenv("LANG", c.lang, 1);
        // LANGUAGE can name preferred languages too, so it is cleared to let LANG alone decide.
        // The C locale names no language and gives Unknown.
        unsetenv("LANGUAGE");
        EXPECT_EQ(systemLanguage(), c.expected) << c.lang;
    }
}

}  // namespace
}  // namespace vt
