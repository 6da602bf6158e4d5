// The 2D interface over the game area: labels, sprites, fill, pressed buttons, world text.
#include "gl_fixture.h"

#include <atomic>

#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/render/render_world.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/sprite.h"
#include "platform/ui/sprite_atlas.h"
#include "platform/ui/text3d.h"
#include "platform/ui/ui_root.h"

namespace vt::testing {
namespace {

// Draws labels, sprites, buttons and world text in a hidden window and judges the captured pixels
// by colour and place. Most tests put widget objects at canvas positions, call frame(), and map
// the widget's canvas rectangle to drawable pixels before reading colours there. The canvas is 640
// by 1136 units and the game area 160 by 284 pixels, so four units make one pixel unless a test
// changes the target. Widget colours are chosen to stand apart from the black ground, so that
// simple thresholds can tell ink from background.
class InterfaceDrawing : public GlFixture {
protected:
    UiRoot& ui() { return engine->module<UiRoot>(); }
    // A widget object at a canvas position.
    SceneObject& place(const char* name, Vec2 canvasCentre) {
        SceneObject& o = engine->createObject(name);
        o.setPosition({canvasCentre, 0});
        return o;
    }
    // Drawable pixels of a canvas rectangle.
    void drawableRect(UiRect canvas, Vec2& min, Vec2& max) {
        // canvasToScreen answers in pixels of the game area, which starts 40 pixels into the
        // drawable, so the left bar is added to x only. A canvas x of 120 becomes 30 on the screen
        // and 70 in the captured image.
        min = ui().canvasToScreen(canvas.min) + Vec2(kGameX, 0);
        max = ui().canvasToScreen(canvas.max) + Vec2(kGameX, 0);
    }
    // Pixels matching a test, inside and outside a drawable rectangle (with a margin).
    template <class F>
    void count(const Image& img, Vec2 min, Vec2 max, F match, int& inside, int& outside) {
        inside = outside = 0;
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x) {
                if (!match(at(img, x, y))) continue;
                // The pixel of slack on each side takes in edges that fall between pixels: a
                // rectangle from 82.5 to 157.5 accepts columns 82 to 158.
                const bool in = x >= min.x - 1 && x <= max.x + 1 && y >= min.y - 1 && y <= max.y + 1;
                (in ? inside : outside)++;
            }
    }
};

TEST_F(InterfaceDrawing, LabelTextInkStaysInsideItsRectInEveryScript) {
    for (const char* text : {"HELLO 42", "Şişli İğne ğüş", "日本語のテキスト"}) {
        SCOPED_TRACE(text);
        SceneObject& o = place("label", {320, 700});
        Label& label = o.add<Label>(text, 48);
        label.size = {400, 80};
        label.colour = {0, 1, 0, 1};
        const Image img = frame();
        Vec2 min, max;
        drawableRect(label.canvasRect(), min, max);
        int inside = 0, outside = 0;
        count(img, min, max, [](Color c) { return c.g > 0.5f && c.r < 0.3f && c.b < 0.3f; }, inside, outside);
        EXPECT_GT(inside, 20) << "the text shows";
        EXPECT_EQ(outside, 0);
        // The label has to be gone before the next text is drawn in the same place, as its ink
        // would let a script that draws nothing pass.
        engine->destroy(o);
        engine->step(1.0f / 60);
    }
}

TEST_F(InterfaceDrawing, AnOutlineRingsTheGlyphsAndStaysUnderThem) {
    SceneObject& o = place("label", {320, 700});
    Label& label = o.add<Label>("SCORE 42", 64);
    label.size = {500, 100};
    label.colour = {0, 1, 0, 1};
    label.outline = true;
    label.effectColour = {1, 0, 0, 1};
    const Image img = frame();
    // A pixel where text and outline blend, such as 0.6 green with 0.4 red, is neither green nor
    // red here, so soft edges between the two count for nothing.
    const auto green = [&](int x, int y) { const Color c = at(img, x, y); return c.g > 0.5f && c.r < 0.3f; };
    const auto red = [&](int x, int y) { const Color c = at(img, x, y); return c.r > 0.5f && c.g < 0.3f; };
    int glyph = 0, ring = 0, stray = 0;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            glyph += green(x, y);
            if (!red(x, y)) continue;
            ++ring;
            bool byGlyph = false;  // the ring is at most a few pixels from some glyph pixel
            // Searches the 7 by 7 square around the red pixel and stops at the first glyph pixel.
            // The bounds are tested before the colour, as a ring pixel at the border would
            // otherwise read outside the image.
            for (int dy = -3; dy <= 3 && !byGlyph; ++dy)
                for (int dx = -3; dx <= 3 && !byGlyph; ++dx)
                    byGlyph = x + dx >= 0 && x + dx < img.width && y + dy >= 0 && y + dy < img.height && green(x + dx, y + dy);
            stray += !byGlyph;
        }
    EXPECT_GT(glyph, 20) << "the text draws over its outline";
    EXPECT_GT(ring, 20) << "the outline shows";
    EXPECT_EQ(stray, 0) << "no outline far from the glyphs";
}

// The box is only 60 by 75 drawable pixels, far too narrow for the sentence on one line. The test
// does not look at line breaks or the final size, only at the outcome: enough ink, and none of it
// outside.
TEST_F(InterfaceDrawing, LongTextWrapsAndShrinksIntoItsRect) {
    SceneObject& o = place("label", {320, 568});
    Label& label = o.add<Label>("A long message that cannot fit on one line of this narrow box at all", 60);
    label.size = {240, 300};
    label.colour = {1, 1, 1, 1};
    const Image img = frame();
    Vec2 min, max;
    drawableRect(label.canvasRect(), min, max);
    int inside = 0, outside = 0;
    count(img, min, max, [](Color c) { return c.r > 0.5f; }, inside, outside);
    EXPECT_GT(inside, 50);
    EXPECT_EQ(outside, 0);
}

TEST_F(InterfaceDrawing, SpritesDrawTheirPictureTintAndFillAndUnknownNamesNothing) {
    ui().atlas().add("white", {{8, 8}, std::make_shared<const Image>(Image::filled(8, 8, {1, 1, 1, 1}))});
    SceneObject& known = place("known", {160, 300});
    Sprite& gauge = known.add<Sprite>("white");
    gauge.size = {200, 100};
    gauge.colour = {0, 0, 1, 1};
    gauge.setFillAmount(0.5f);
    SceneObject& unknown = place("unknown", {480, 800});
    // Red appears nowhere else in this scene, which lets the last loop take any red pixel as proof
    // that the unknown name drew something.
    unknown.add<Sprite>("no_such_sprite").colour = {1, 0, 0, 1};
    SceneObject& plain = place("plain", {480, 300});
    Sprite& backdrop = plain.add<Sprite>();
    backdrop.colour = {0, 1, 0, 1};

    const Image img = frame();
    save(img, "interface_sprites");
    Vec2 min, max;
    drawableRect(gauge.canvasRect(), min, max);
    // The gauge spans drawable columns 55 to 105 and is cut at 80, so the samples at a quarter and
    // three quarters, columns 67 and 92, stay well clear of the cut.
    const int midY = int((min.y + max.y) / 2);
    EXPECT_TRUE(near(at(img, int(min.x + (max.x - min.x) * 0.25f), midY), {0, 0, 1, 1}));
    EXPECT_TRUE(near(at(img, int(min.x + (max.x - min.x) * 0.75f), midY), {0, 0, 0, 1})) << "cut at half";
    drawableRect(backdrop.canvasRect(), min, max);
    EXPECT_TRUE(near(at(img, int((min.x + max.x) / 2), int((min.y + max.y) / 2)), {0, 1, 0, 1}));
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) ASSERT_LT(at(img, x, y).r, 0.1f) << "the unknown sprite drew at " << x << "," << y;
}

// A painted picture's pixels are let go once uploaded: later frames draw the GPU's copy without
// painting again, and a new drawer (a lost context) paints it again when it draws it.
TEST_F(InterfaceDrawing, APaintedPictureIsDroppedOnceUploadedAndPaintedAgainForANewDrawer) {
    std::atomic<int> paints{0};
    const auto picture = std::make_shared<const LazyPicture>([&paints] {
        ++paints;
        return Image::filled(8, 8, {1, 0, 1, 1});
    });
    ui().atlas().add("painted", {{8, 8}, nullptr, picture});
    Sprite& sprite = place("shown", {320, 480}).add<Sprite>("painted");
    sprite.size = {200, 200};
    const auto centre = [&](const Image& img) {
        Vec2 min, max;
        drawableRect(sprite.canvasRect(), min, max);
        return at(img, int((min.x + max.x) / 2), int((min.y + max.y) / 2));
    };
    for (int drawer = 1; drawer <= 2; ++drawer) {
        // The new drawer has none of the old one's textures, while the atlas and the sprite stay
        // as they were. With the pixels already dropped, the only way to draw the sprite again is
        // a second paint.
        if (drawer == 2) useRenderer({});
        for (int f = 0; f < 3; ++f) {
            const Image img = frame();
            EXPECT_TRUE(near(centre(img), {1, 0, 1, 1})) << "drawer " << drawer << ", frame " << f;
            EXPECT_FALSE(picture->held()) << "dropped after upload";
            EXPECT_EQ(paints, drawer) << "one paint per drawer, however many frames";
        }
    }
}

TEST_F(InterfaceDrawing, APlainSpritesCornerRadiusRoundsItsCornersOnly) {
    SceneObject& o = place("rounded", {320, 568});
    Sprite& s = o.add<Sprite>();
    s.size = {300, 300};
    s.colour = {1, 0.5f, 0, 1};
    s.cornerRadius = 60;
    const Image img = frame();
    Vec2 min, max;
    drawableRect(s.canvasRect(), min, max);
    // The samples sit about two pixels inside the rectangle's sides. The radius of 60 units is 15
    // pixels, so the lower left sample is about 18 pixels from its arc's centre and must be empty,
    // while the middles of the sides at the same inset must be filled.
    const int x0 = int(min.x) + 2, x1 = int(max.x) - 3, y0 = int(min.y) + 2, y1 = int(max.y) - 3;
    const int midX = int((min.x + max.x) / 2), midY = int((min.y + max.y) / 2);
    for (const auto& [x, y] : {std::pair{x0, y0}, {x1, y0}, {x0, y1}, {x1, y1}})
        EXPECT_TRUE(near(at(img, x, y), {0, 0, 0, 1})) << "corner " << x << "," << y;
    for (const auto& [x, y] : {std::pair{midX, midY}, {x0, midY}, {x1, midY}, {midX, y0}, {midX, y1}})
        EXPECT_TRUE(near(at(img, x, y), s.colour)) << "body " << x << "," << y;
}

TEST_F(InterfaceDrawing, SpritesAtTheCanvasEdgesReachTheEdgesOfAScreenTallerThanTheCanvas) {
    // 150 x 284 is taller than the canvas's shape, which leaves it a margin above and below.
    constexpr int x0 = 45, width = 150;
    renderer->setTarget(kDrawableWidth, kDrawableHeight, x0, 0, width, kGameHeight);
    engine->module<RenderWorld>().setScreenSize(width, kGameHeight);
    Sprite& backdrop = place("backdrop", {320, 568}).add<Sprite>();
    // At 150 pixels wide a canvas unit is 0.234 pixels, so the canvas is 266.25 pixels high and
    // 17.75 rows of the screen lie outside it. Both sprites touch a canvas edge, so they have to
    // stretch over the rows left over.
    backdrop.size = {640, 1136};
    backdrop.colour = {0, 1, 0, 1};
    Sprite& strip = place("strip", {320, 50}).add<Sprite>();  // along the bottom edge only
    strip.size = {400, 100};
    strip.colour = {1, 0, 0, 1};
    strip.depth = 1;
    const Image img = frame();
    for (int x = x0; x < x0 + width; ++x)
        for (int y : {0, kGameHeight - 1}) {
            if (y == 0 && x >= x0 + 27 && x <= x0 + 123) continue;  // the strip's: canvas x 120 to 520
            ASSERT_TRUE(near(at(img, x, y), backdrop.colour)) << "the backdrop misses " << x << "," << y;
        }
    const int mid = x0 + width / 2;
    EXPECT_TRUE(near(at(img, mid, 0), strip.colour)) << "the strip reaches the bottom edge";
    EXPECT_TRUE(near(at(img, x0 - 1, kGameHeight / 2), {0, 0, 0, 1})) << "the bar beside the game area stays black";
    EXPECT_TRUE(near(at(img, mid, 40), backdrop.colour)) << "the strip keeps its own height";
}

TEST_F(InterfaceDrawing, CaptionsDrawOverTheirSpriteWithinTheirArea) {
    struct Case {
        const char* name;
        Vec2 areaMin, areaMax;  // fractions of the sprite from its bottom-left
    };
    for (const Case k : {Case{"whole", {0, 0}, {1, 1}}, Case{"top strip", {0.1f, 0.6f}, {0.9f, 0.95f}}}) {
        SCOPED_TRACE(k.name);
        SpriteInfo info{{8, 8}, std::make_shared<const Image>(Image::filled(8, 8, {0, 0, 1, 1}))};
        info.caption = "PLAY";
        info.captionColour = {1, 1, 0, 1};
        info.captionMin = k.areaMin;
        info.captionMax = k.areaMax;
        ui().atlas().add(std::string("play ") + k.name, info);
        SceneObject& o = place("button", {320, 568});
        Sprite& face = o.add<Sprite>(std::string("play ") + k.name);
        face.size = {300, 400};
        const Image img = frame();
        Vec2 min, max;
        drawableRect(face.canvasRect(), min, max);
        // The fractions count from the bottom left like the drawable's rows: 0.6 to 0.95 of a face
        // spanning rows 92 to 192 gives rows 152 to 187.
        const Vec2 areaMin = min + (max - min) * k.areaMin, areaMax = min + (max - min) * k.areaMax;
        int inside = 0, outside = 0;
        count(img, areaMin, areaMax, [](Color c) { return c.r > 0.6f && c.g > 0.6f && c.b < 0.4f; }, inside, outside);
        EXPECT_GT(inside, 20);
        EXPECT_EQ(outside, 0);
        engine->destroy(o);
        engine->step(1.0f / 60);
    }
}

TEST_F(InterfaceDrawing, PressedButtonFaceDrawsBrighter) {
    SceneObject& o = place("button", {320, 568});
    Sprite& face = o.add<Sprite>();
    face.size = {300, 120};
    face.colour = {0.4f, 0.2f, 0.2f, 1};
    Button& button = o.add<Button>();
    const Vec2 centre = ui().canvasToScreen({320, 568});
    const Vec2 pixel = centre + Vec2(kGameX, 0);
    const Color before = at(frame(), int(pixel.x), int(pixel.y));
    // The pointer is given in game area pixels, without the bar, while the captured image is read
    // with it added: 80 and 120 for the same column.
    engine->module<Input>().pressPointer(centre);
    const Image held = frame();
    // Had the button not noticed the press by the end of the frame, comparing the two colours
    // would say nothing.
    ASSERT_TRUE(button.pressed());
    const Color after = at(held, int(pixel.x), int(pixel.y));
    EXPECT_GT(after.r, before.r + 0.05f);
    EXPECT_GT(after.g, before.g + 0.05f);
}

TEST_F(InterfaceDrawing, WorldTextShowsThroughTheCameraThatSeesIt) {
    SceneObject& cam = engine->createObject("hud camera");
    cam.setPosition({0, -100, -10});
    Camera& camera = cam.add<Camera>();
    camera.orthographic = true;
    camera.orthographicSize = 10;
    camera.clear = CameraClear::Background;
    camera.background = {0, 0, 0, 1};
    SceneObject& o = engine->createObject("counter");
    o.setPosition({0, -100, 0});
    Text3D& t = o.add<Text3D>("123");
    t.characterSize = 0.1f;  // 3.2 units high of the 20 in view
    t.colour = {1, 0.5f, 0, 1};
    const Image img = frame();
    save(img, "interface_world_text");
    int ink = 0, low = 0;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x)
            if (Color c = at(img, x, y); c.r > 0.6f && c.b < 0.2f) {
                ++ink;
                // The view is 20 units over 284 rows, 14.2 rows a unit, so text 3.2 units high
                // reaches about 23 rows from the middle. The band allows 34 rows, and ink past it
                // on either side is counted.
                if (std::abs(y - kGameHeight / 2) > kGameHeight * 0.12f) ++low;
            }
    EXPECT_GT(ink, 20);
    EXPECT_EQ(low, 0) << "the text stays around its line";
}

}  // namespace
}  // namespace vt::testing
