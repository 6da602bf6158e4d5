// The canvas on screens of other shapes: uniform scale, centred, bars on two sides.
#include <gtest/gtest.h>

#include "platform/render/render_world.h"
#include "platform/ui/sprite.h"
#include "platform/ui/ui_root.h"

namespace vt {
namespace {

// CanvasFit maps the fixed reference canvas to a screen by one scale and one offset, and the first
// test checks both against worked values, then maps points there and back. The second test goes
// through UiRoot, where pointer hits, point conversion and the draw list must all use the fit of
// the size set on RenderWorld.
TEST(Canvas, LetterboxesUniformlyAndCentres) {
    struct Case {
        const char* what;
        Vec2 screen;
        float scale;
        Vec2 offset;
    };
    // The smaller of the two axis ratios is the scale. For 1080 by 1920 the width gives 1080 / 640
    // = 1.6875, so the canvas is 1136 * 1.6875 = 1917 pixels high and the 3 left over are split
    // into 1.5 at each end.
    const Case cases[] = {
        {"the reference screen", {640, 1136}, 1, {0, 0}},
        {"twice the reference", {1280, 2272}, 2, {0, 0}},
        {"wider: bars left and right", {1280, 1136}, 1, {320, 0}},
        {"taller: bars top and bottom", {640, 1536}, 1, {0, 200}},
        {"a 16:9 phone", {1080, 1920}, 1.6875f, {0, 1.5f}},
        {"landscape", {1136, 640}, 640.0f / 1136, {(1136 - 640 * 640.0f / 1136) / 2, 0}},
    };
    for (const Case& c : cases) {
        const CanvasFit f = CanvasFit::forScreen(c.screen);
        EXPECT_NEAR(f.scale, c.scale, 1e-5f) << c.what;
        EXPECT_NEAR(f.offset.x, c.offset.x, 1e-3f) << c.what;
        EXPECT_NEAR(f.offset.y, c.offset.y, 1e-3f) << c.what;
        const Vec2 far = f.canvasToScreen(CanvasFit::kReferenceSize);
        EXPECT_LE(far.x, c.screen.x + 1e-3f) << c.what << ": the whole canvas fits";
        EXPECT_LE(far.y, c.screen.y + 1e-3f) << c.what;
        EXPECT_TRUE(std::abs(far.x - c.screen.x + f.offset.x) < 1e-3f || std::abs(far.y - c.screen.y + f.offset.y) < 1e-3f)
            << c.what << ": and touches two sides";
        for (Vec2 p : {Vec2(0, 0), Vec2(320, 568), Vec2(17.5f, 1100)}) {
            const Vec2 back = f.screenToCanvas(f.canvasToScreen(p));
            EXPECT_NEAR(back.x, p.x, 1e-3f) << c.what;
            EXPECT_NEAR(back.y, p.y, 1e-3f) << c.what;
        }
    }
}

TEST(Canvas, HitsFollowTheScreenTheHostReports) {
    Engine engine;
    UiRoot& ui = engine.module<UiRoot>();
    SceneObject& o = engine.createObject("corner");
    o.setPosition({50, 50, 0});
    Sprite& s = o.add<Sprite>();
    s.size = {100, 100};
    // Lets a bare sprite be hit without a button on its object.
    s.catchesPointer = true;
    engine.module<RenderWorld>().setScreenSize(1280, 1136);  // 320-pixel bars at the sides
    EXPECT_FALSE(ui.uiRaycast({50, 50})) << "that point is in the left bar now";
    // 370 less the 320-pixel bar is canvas x 50, the middle of the sprite.
    EXPECT_EQ(ui.uiRaycast({370, 50}).widget, &s);
    EXPECT_FALSE(ui.uiRaycast({310, 50})) << "just left of the canvas";
    const Vec2 p = ui.canvasToScreen({100, 100});
    EXPECT_EQ(p, Vec2(420, 100));
    EXPECT_EQ(ui.drawList().at(0).screenRect.min, Vec2(320, 0)) << "the drawer gets screen pixels";
}

}  // namespace
}  // namespace vt
