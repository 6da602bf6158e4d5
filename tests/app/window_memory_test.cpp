// The window's remembered placement: kept in the preferences store, and the window of the next
// run opens where the last one was left, unless that is off every display or the command line
// names a size. Through SDL's offscreen driver, whose one display is the usable area.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "app/options.h"
#include "app/window_game.h"
#include "app/window_memory.h"
#include "content/process_state.h"
#include "platform/core/device.h"
#include "platform/prefs/memory_preferences.h"
#include "platform/prefs/sqlite_preferences.h"
#include "window_fixture.h"

namespace velotrax::app {
namespace {


// Uses a store in memory, so only the conversion between a placement and its keys is tested, with
// no window or file.
TEST(WindowMemory, RoundTripsAndIgnoresWhatIsMissingOrDamaged) {
    vt::MemoryPreferences store;
    EXPECT_FALSE(rememberedWindow(store)) << "nothing stored: the default placement";
    rememberWindow(store, {{40, 50, 400, 700}, true});
    const auto back = rememberedWindow(store);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, (vt::WindowPlacement{{40, 50, 400, 700}, true}));
    // One bad key is enough to discard the whole placement, although the other values are still
    // good.
    store.setString(kWindowWidthKey, "wide");
    EXPECT_FALSE(rememberedWindow(store)) << "a value of the wrong type is no placement";
    store.erase(kWindowWidthKey);
    EXPECT_FALSE(rememberedWindow(store));
}

using namespace window_fixture;

// Each test plays short window runs against one preferences file, which the base class makes
// afresh per test. Runs within a test therefore see what the earlier ones saved, while store() and
// stored() write and read that file between them.
class WindowPlace : public WindowTest {
protected:
    WindowPlace() : WindowTest("velotrax-place-") {}
    void SetUp() override {
        WindowTest::SetUp();
        useOffscreenDrivers();
        options.scene = "Splash";
        options.seed = 1;
        // Only a cap: run() asks to quit on its sixth frame.
        options.maxSeconds = 30;
    }
    // The window as it was on opening, before any change, and the usable area of display 0 to
    // judge it by.
    struct Seen {
        vt::PixelRect opened;
        bool fullscreen = false;
        vt::PixelRect display;
    };
    // One short run; `change` may move the window on its second frame.
    Seen run(const std::function<void(SDL_Window*)>& change = {}) {
        // SetUp resets only once per test, but a test may run the game several times; the last
        // run's quit request must not end this one.
        content::resetProcessState();
        vt::clearQuitRequest();
        Seen seen;
        SDL_Window* window = nullptr;
        int frames = 0;
        WindowRun extras;
        // Called with the open host before the first step, so it records the placement the game
        // chose and keeps the window for the change to use. The captured locals outlive the
        // callbacks because the game runs to its end within this function.
        extras.hostOpened = [&](vt::DesktopHost& host) {
            window = host.window().sdlWindow();
            SDL_GetWindowPosition(window, &seen.opened.x, &seen.opened.y);
            SDL_GetWindowSize(window, &seen.opened.width, &seen.opened.height);
            seen.fullscreen = host.window().fullscreen();
            SDL_Rect d{};
            SDL_GetDisplayUsableBounds(0, &d);
            seen.display = {d.x, d.y, d.w, d.h};
        };
        extras.beforeStep = [&](vt::Engine&) {
            // The change comes on frame 2 and the quit on frame 6, which leaves the game some
            // frames to notice the new size and position before it ends.
            if (++frames == 2 && change) change(window);
            if (frames == 6) vt::requestQuit();
        };
        EXPECT_EQ(runWindowQuietly(options, std::move(extras)), 0);
        return seen;
    }
    vt::WindowPlacement stored() const {
        vt::SqlitePreferences prefs(*options.prefsFile, vt::SqlitePreferences::Access::ReadOnly);
        // With nothing stored this gives a default placement, so a comparison fails with a
        // readable difference.
        return rememberedWindow(prefs).value_or(vt::WindowPlacement{});
    }
    // The store is closed on return, before a following run opens the file.
    void store(const vt::WindowPlacement& p) const {
        vt::SqlitePreferences prefs(*options.prefsFile);
        rememberWindow(prefs, p);
    }
};

TEST_F(WindowPlace, TheWindowOpensWhereTheLastRunLeftIt) {
    const Seen first = run([](SDL_Window* w) {
        SDL_SetWindowSize(w, 400, 700);
        SDL_SetWindowPosition(w, 40, 50);
    });
    // The offscreen display has to be large enough for a 400 by 700 window, or the exact
    // comparisons below would mean nothing.
    ASSERT_GE(first.display.width, 400);
    ASSERT_GE(first.display.height, 700);
    EXPECT_EQ(stored(), (vt::WindowPlacement{{40, 50, 400, 700}, false}));

    const Seen second = run();
    EXPECT_EQ(second.opened, (vt::PixelRect{40, 50, 400, 700}));
    EXPECT_FALSE(second.fullscreen);

    // Only the size is given, so the position still comes from the saved 40, 50.
    options.windowSize = {{360, 640}};
    const Seen third = run();
    EXPECT_EQ(third.opened, (vt::PixelRect{40, 50, 360, 640})) << "--window-size wins over the saved size";
    EXPECT_EQ(stored(), (vt::WindowPlacement{{40, 50, 400, 700}, false})) << "and is not remembered";
}

// Only the position is given up: the saved 400 by 700 size is still used, and the window's centre,
// 200 right and 350 down from its corner, must lie on the display.
TEST_F(WindowPlace, APositionOffEveryDisplayFallsBackToTheDefaultPlacement) {
    store({{5000, 4000, 400, 700}, false});
    const Seen seen = run();
    EXPECT_EQ(seen.opened.width, 400);
    EXPECT_EQ(seen.opened.height, 700);
    const int cx = seen.opened.x + seen.opened.width / 2, cy = seen.opened.y + seen.opened.height / 2;
    EXPECT_TRUE(cx >= seen.display.x && cx < seen.display.x + seen.display.width && cy >= seen.display.y &&
                cy < seen.display.y + seen.display.height)
        << seen.opened.x << "," << seen.opened.y;
}

// The rectangle saved beside the full-screen flag is the windowed one. It must come through a
// full-screen run unchanged, not replaced by the size of the screen.
TEST_F(WindowPlace, FullScreenComesBackAndKeepsTheWindowedPlaceForLater) {
    store({{40, 50, 400, 700}, true});
    const Seen seen = run();
    EXPECT_TRUE(seen.fullscreen);
    EXPECT_EQ(stored(), (vt::WindowPlacement{{40, 50, 400, 700}, true}));
}

}  // namespace
}  // namespace velotrax::app
