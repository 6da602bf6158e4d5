// Letterboxing, window sizes, pointer mapping, keys, the display rule and the tilt ramp.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include "platform/host/display_check.h"
#include "platform/host/game_area.h"
#include "platform/host/key_map.h"
#include "platform/host/tilt_ramp.h"
#include "platform/host/window_placement.h"

namespace vt {
namespace {

// The host's geometry, key tables and tilt are checked as plain calls, with no window opened. The
// area that fitGameArea returns is what windowToGamePoint maps into, and the size from
// chooseWindowSize is the fallback placeWindow is held to. Those functions depend on their
// arguments alone, so their cases stand in any order. TiltRamp carries its value from call to
// call, so in its tests each expectation starts from where the line before left the ramp.
TEST(GameArea, FitsTheReferenceShapeCentredWithBarsOnTwoSides) {
    struct Case {
        PixelSize drawable;
        GameArea expected;
    };
    // Expected areas are x, y, width and height in drawable pixels, for a 640 by 1136 shape. For
    // 1920x1080 the height limits: 1080 * 640 / 1136 gives 608, and (1920 - 608) / 2 gives x 656.
    // At 646 wide the bars would total 6 pixels, 0.9%, so the area fills the drawable; at 650 they
    // total 10 and are kept.
    const Case cases[] = {
        {{640, 1136}, {0, 0, 640, 1136}},     // exact shape: no bars
        {{540, 960}, {0, 0, 540, 960}},       // a hair off the shape: filled, no 1-pixel bar
        {{450, 800}, {0, 0, 450, 800}},
        {{646, 1136}, {0, 0, 646, 1136}},     // bars just under 1% of the width: filled
        {{650, 1136}, {5, 0, 640, 1136}},     // 1.5%: bars
        {{1000, 1136}, {180, 0, 640, 1136}},  // too wide: bars left and right
        {{640, 1500}, {0, 182, 640, 1136}},   // too tall: bars top and bottom
        {{1920, 1080}, {656, 0, 608, 1080}},  // landscape full screen
        {{1, 1}, {0, 0, 1, 1}},               // never below one pixel
        {{0, 500}, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fitGameArea(c.drawable), c.expected) << c.drawable.width << "x" << c.drawable.height;
    }
}

TEST(GameArea, WindowPointsBecomeBottomLeftGamePixels) {
    const PixelSize window{1000, 1136};
    const GameArea area = fitGameArea(window);  // x 180..820
    // Window y runs down and game y runs up, so the top edge, y 0, becomes 1136; x loses the left
    // bar's 180.
    EXPECT_EQ(windowToGamePoint({180, 0}, window, window, area), Vec2(0, 1136));     // top-left corner
    EXPECT_EQ(windowToGamePoint({820, 1136}, window, window, area), Vec2(640, 0));  // bottom-right
    // Not clamped: 100 - 180 stays -80, so a caller can tell a point in the bar from one in the
    // game.
    EXPECT_EQ(windowToGamePoint({100, 568}, window, window, area), Vec2(-80, 568)); // in the bar: outside
    // A high-density screen: window units are half the drawable's pixels.
    const PixelSize drawable{2000, 2272};
    const GameArea big = fitGameArea(drawable);
    // The point doubles to (1000, 568) in drawable pixels before the 360-pixel bar is taken off
    // and y is flipped, giving (640, 1704).
    EXPECT_EQ(windowToGamePoint({500, 284}, window, drawable, big), Vec2(1000 - 360, 2272 - 568));
}

TEST(GameArea, OpensAtTheLargestPhoneSizeThatFits) {
    EXPECT_EQ(chooseWindowSize({1080, 1890}), (PixelSize{540, 960}));
    EXPECT_EQ(chooseWindowSize({1920, 1050}), (PixelSize{540, 960}));
    // 850 is too short for 960, so the 800-tall size is next; 768 below is too short for that one
    // too.
    EXPECT_EQ(chooseWindowSize({1366, 850}), (PixelSize{450, 800}));
    EXPECT_EQ(chooseWindowSize({1024, 768}), (PixelSize{360, 640}));
    EXPECT_EQ(chooseWindowSize({}), (PixelSize{360, 640}));  // unknown bounds
}

TEST(KeyMap, PhysicalKeysAndPadButtons) {
    EXPECT_EQ(keyForScancode(SDL_SCANCODE_A), Key::A);
    EXPECT_EQ(keyForScancode(SDL_SCANCODE_Z), Key::Z);
    EXPECT_EQ(keyForScancode(SDL_SCANCODE_1), Key::Digit1);
    EXPECT_EQ(keyForScancode(SDL_SCANCODE_9), Key::Digit9);
    // SDL numbers the digit scancodes 1 to 9 and then 0, so 0 does not follow from the range that
    // starts at 1.
    EXPECT_EQ(keyForScancode(SDL_SCANCODE_0), Key::Digit0);
    EXPECT_EQ(keyForScancode(SDL_SCANCODE_F1), Key::F1);
    EXPECT_EQ(keyForScancode(SDL_SCANCODE_F12), Key::F12);
    EXPECT_EQ(keyForScancode(SDL_SCANCODE_DOWN), Key::Down);
    // Android's back button arrives as this scancode and shares Escape's handling.
    EXPECT_EQ(keyForScancode(SDL_SCANCODE_AC_BACK), Key::Escape);
    EXPECT_EQ(keyForScancode(SDL_SCANCODE_KP_ENTER), Key::Return);
    // A key without a mapping gives None, as does the pad's X below.
    EXPECT_EQ(keyForScancode(SDL_SCANCODE_CAPSLOCK), Key::None);
    EXPECT_EQ(keyForPadButton(SDL_CONTROLLER_BUTTON_A), Key::Space);
    EXPECT_EQ(keyForPadButton(SDL_CONTROLLER_BUTTON_B), Key::Down);
    EXPECT_EQ(keyForPadButton(SDL_CONTROLLER_BUTTON_Y), Key::C);
    EXPECT_EQ(keyForScancode(SDL_SCANCODE_PAUSE), Key::Pause);
    EXPECT_EQ(keyForPadButton(SDL_CONTROLLER_BUTTON_START), Key::Pause);
    EXPECT_EQ(keyForPadButton(SDL_CONTROLLER_BUTTON_X), Key::None);
}

TEST(DisplayCheck, NeedsADisplayUnlessADriverIsNamed) {
    EXPECT_FALSE(displayAvailable({}));
    // The fields are the X11 display, the Wayland display and a driver named on purpose, in that
    // order.
    EXPECT_TRUE(displayAvailable({":0", "", ""}));
    EXPECT_TRUE(displayAvailable({"", "wayland-0", ""}));
    // A named driver is enough by itself, with no display at all.
    EXPECT_TRUE(displayAvailable({"", "", "offscreen"}));
    // Only the drivers of the displays named: never SDL's offscreen driver by default.
    EXPECT_EQ(videoDriversFor({":0", "", ""}), "x11");
    EXPECT_EQ(videoDriversFor({"", "wayland-0", ""}), "wayland");
    EXPECT_EQ(videoDriversFor({":0", "wayland-0", ""}), "x11,wayland");
    EXPECT_EQ(videoDriversFor({":0", "", "offscreen"}), "") << "a driver named on purpose is SDL's to use";
}

float run(TiltRamp& ramp, float seconds, float dt = 1.0f / 200) {
    // Rounding the step count keeps a quotient such as 19.9999 from losing a step. The ramp is not
    // reset, so calls in a row add up.
    for (long i = std::lround(seconds / dt); i > 0; --i) ramp.advance(dt);
    return ramp.value();
}

TEST(TiltRamp, KeysLeanGraduallyAndComeBackFaster) {
    TiltRamp ramp;
    // The arguments are left and right; right leans towards +1.
    ramp.setKeys(false, true);
    // A full lean takes 0.15 s, so 0.10 s gives 0.10 / 0.15 = 0.667.
    EXPECT_NEAR(run(ramp, 0.10f), 0.667f, 0.01f);  // still leaning
    EXPECT_NEAR(run(ramp, 0.05f), 1.0f, 1e-4f);    // full at 0.15 s
    EXPECT_FLOAT_EQ(run(ramp, 1.0f), 1.0f);        // and no further
    ramp.setKeys(false, false);
    // Letting go is faster, 0.1 s from full to level, so half that time leaves 0.5.
    EXPECT_NEAR(run(ramp, 0.05f), 0.5f, 0.01f);
    EXPECT_FLOAT_EQ(run(ramp, 0.05f), 0.0f);  // back at 0 after 0.1 s
    EXPECT_FLOAT_EQ(run(ramp, 0.5f), 0.0f);
}

TEST(TiltRamp, ReversingPassesThroughLevelAndBothKeysCancel) {
    TiltRamp ramp;
    ramp.setKeys(true, false);
    EXPECT_FLOAT_EQ(run(ramp, 0.2f), -1.0f);
    ramp.setKeys(false, true);
    EXPECT_FLOAT_EQ(run(ramp, 0.1f), 0.0f);  // falls at the release rate first
    // Past level the slower leaning rate applies again: 0.075 / 0.15 = 0.5.
    EXPECT_NEAR(run(ramp, 0.075f), 0.5f, 0.01f);
    // Both keys make the target 0, and the 0.5 left over is gone after 0.05 s.
    ramp.setKeys(true, true);
    EXPECT_FLOAT_EQ(run(ramp, 0.2f), 0.0f);
}

TEST(TiltRamp, StickSetsTheTargetPastItsDeadZone) {
    TiltRamp ramp;
    ramp.setStick(0.1f);
    EXPECT_FLOAT_EQ(run(ramp, 0.5f), 0.0f);
    ramp.setStick(-0.6f);
    // The stick's value is used as it is past the dead zone, not rescaled from the zone's edge.
    EXPECT_FLOAT_EQ(run(ramp, 0.5f), -0.6f);
    ramp.setStick(-0.3f);
    EXPECT_FLOAT_EQ(run(ramp, 0.5f), -0.3f);  // easing off settles at the stick, not at 0
    ramp.setKeys(false, true);                // keys win over the stick
    EXPECT_FLOAT_EQ(run(ramp, 0.5f), 1.0f);
    EXPECT_FLOAT_EQ(ramp.advance(0), 1.0f);
    // A zero or negative time step leaves the value alone.
    EXPECT_FLOAT_EQ(ramp.advance(-1), 1.0f);
}

// Where a remembered window opens, on a 1920x1080 display (usable 1920x1040 below a panel) with
// a second one to its right.
TEST(WindowPlacement, KeepsWhatStillFitsADisplayAndFallsBackOtherwise) {
    // Each is x, y, width and height in one shared desktop space, so the second display starts at
    // x 1920.
    const std::vector<PixelRect> two = {{0, 40, 1920, 1040}, {1920, 0, 1280, 1024}};
    const PixelSize standard = chooseWindowSize({1920, 1040});
    // The last three fields are what is expected, and no position means that none is given for the
    // window. A saved size that cannot be used drops the position with it, while a bad position
    // alone keeps the size. Full screen keeps the windowed size and place as well. In the damaged
    // case x plus width would be 4294966000, more than a 32-bit int holds.
    const struct {
        const char* what;
        std::optional<WindowPlacement> saved;
        PixelSize asked;
        PixelSize size;
        std::optional<PixelPoint> at;
        bool fullscreen;
    } cases[] = {
        {"nothing saved", std::nullopt, {}, standard, std::nullopt, false},
        {"kept", WindowPlacement{{100, 80, 450, 800}, false}, {}, {450, 800}, PixelPoint{100, 80}, false},
        {"on the second display", WindowPlacement{{2000, 50, 540, 960}, false}, {}, {540, 960}, PixelPoint{2000, 50}, false},
        {"full screen kept", WindowPlacement{{100, 80, 450, 800}, true}, {}, {450, 800}, PixelPoint{100, 80}, true},
        {"the command line's size wins", WindowPlacement{{100, 80, 450, 800}, false}, {360, 640}, {360, 640},
         PixelPoint{100, 80}, false},
        {"off every display", WindowPlacement{{5000, 4000, 450, 800}, false}, {}, {450, 800}, std::nullopt, false},
        {"above the top edge", WindowPlacement{{100, -600, 450, 800}, false}, {}, {450, 800}, std::nullopt, false},
        {"larger than the display", WindowPlacement{{0, 40, 1200, 2000}, false}, {}, standard, std::nullopt, false},
        {"under the minimum", WindowPlacement{{100, 80, 20, 30}, false}, {}, standard, std::nullopt, false},
        {"damaged numbers", WindowPlacement{{2147483000, 2147483000, 2147483000, 2147483000}, false}, {}, standard,
         std::nullopt, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const WindowOpening o = placeWindow(c.saved, c.asked, two);
        EXPECT_EQ(o.size, c.size);
        EXPECT_EQ(o.position, c.at);
        EXPECT_EQ(o.fullscreen, c.fullscreen);
    }
    // With an empty display list even a placement that fitted above loses its position.
    EXPECT_FALSE(placeWindow(WindowPlacement{{100, 80, 450, 800}, false}, {}, {}).position) << "no display known";
}

}  // namespace
}  // namespace vt
