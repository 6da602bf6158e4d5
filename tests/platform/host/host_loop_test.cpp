// The host's frame loop on SDL's offscreen driver: the letterboxed screen reaches the render
// world, a resize is followed, time does not jump over a minimised stretch, and the loop ends
// on a quit request or the close button.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/core/device.h"
#include "platform/core/engine.h"
#include "platform/host/desktop_host.h"
#include "platform/render/render_world.h"

namespace vt {
namespace {

// The real frame loop runs here with two callbacks per frame, the first before the second. The
// second counts frames and returns whether to go on, and the first uses that count to resize, push
// window events or ask to quit at a chosen frame. The quit request is shared by the whole process
// and outlives a host, so it is cleared before and after each test.
class HostLoop : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        // The dummy driver lets sound open on a machine without an audio device, which the
        // hasSound() check relies on.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        clearQuitRequest();
        host = DesktopHost::open(engine);
        ASSERT_TRUE(host);
    }
    void TearDown() override {
        host.reset();
        clearQuitRequest();
    }
    void push(Uint8 windowEvent) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = host->window().windowId();
        e.window.event = windowEvent;
        // SDL copies the event into its queue, so the local may go; the loop meets it in its own
        // pumping.
        SDL_PushEvent(&e);
    }
    Engine engine;
    std::unique_ptr<DesktopHost> host;
};

TEST_F(HostLoop, TheGameAreaIsTheRenderScreenAndFollowsAResize) {
    EXPECT_TRUE(host->hasSound());
    int frames = 0;
    Screen first, resized;
    host->run(
        [&] {
            if (frames == 2) SDL_SetWindowSize(host->window().sdlWindow(), 800, 600);
        },
        [&] {
            if (frames == 1) first = engine.module<RenderWorld>().screen();
            // Read two frames after the resize, which gives the loop time to follow it.
            if (frames == 4) resized = engine.module<RenderWorld>().screen();
            return ++frames < 5;
        });
    const GameArea area = fitGameArea(chooseWindowSize({}));
    EXPECT_EQ(first.width, area.width);
    EXPECT_EQ(first.height, area.height);
    // 600 * 640 / 1136 is 338.03, so 338 wide, leaving bars of 231 pixels on each side of the 800.
    EXPECT_EQ(resized.width, 338);  // 600 tall: the portrait game with bars left and right
    EXPECT_EQ(resized.height, 600);
    EXPECT_EQ(host->gameArea().x, (800 - 338) / 2);
}

TEST_F(HostLoop, NoTimeJumpAfterMinimisingAndQuitEndsTheLoop) {
    int frames = 0;
    // Stays negative if frame 4 never runs, and then fails the check for a positive time.
    float afterReturn = -1;
    host->run(
        [&] {
            if (frames == 3) {
                push(SDL_WINDOWEVENT_MINIMIZED);
                // Blocks inside the frame, so 0.6 s of real time pass that frame 4 must not
                // report.
                std::this_thread::sleep_for(std::chrono::milliseconds(600));
            }
            if (frames == 5) requestQuit();
        },
        [&] {
            if (frames == 4) afterReturn = engine.time().unscaledDeltaTime;
            ++frames;
            // The limit of 100 turns a missed quit into a failed count instead of an endless loop.
            return frames < 100;
        });
    EXPECT_EQ(frames, 6) << "the quit request ends the loop after its frame";
    EXPECT_GT(afterReturn, 0.0f);
    EXPECT_LT(afterReturn, 0.1f) << "the time away is not a frame";
}

TEST_F(HostLoop, TheCloseButtonEndsTheLoop) {
    int frames = 0;
    host->run([&] { if (frames == 2) push(SDL_WINDOWEVENT_CLOSE); },
              [&] { return ++frames < 100; });
    EXPECT_EQ(frames, 3);
}

}  // namespace
}  // namespace vt
