// What the drawer is handed: shown widgets in order, alpha groups, sprites from the atlas (an
// unknown name shows nothing and is logged once), and the numbers tweens reach by name.
#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/ui/alpha_widget.h"
#include "platform/ui/label.h"
#include "platform/ui/property_by_name.h"
#include "platform/ui/slider.h"
#include "platform/ui/sprite.h"
#include "platform/ui/sprite_atlas.h"
#include "platform/ui/ui_root.h"

namespace vt {
namespace {

// Small scenes are built on an engine and judged by what UiRoot gives out: the draw list, the
// atlas entries and the set of pictures in the scene. Pixels come from LazyPicture, whose closure
// does the painting, so counting closure runs tells painting apart from listing. The packing tests
// need no scene and check the run coding by itself and then inside a LazyPicture. The last test
// reaches components through property names.
class Widgets : public ::testing::Test {
protected:
    // Creates an object holding one widget; the extra arguments go on to the widget's constructor,
    // such as a sprite name.
    template <class W, class... Args>
    W& make(const char* name, SceneObject* parent, Args&&... args) {
        SceneObject& o = engine.createObject(name, parent);
        return o.add<W>(std::forward<Args>(args)...);
    }
    std::vector<std::string> drawnNames() {
        std::vector<std::string> out;
        for (const UiDrawItem& i : ui.drawList()) out.push_back(i.widget->object().name());
        return out;
    }
    // Must stay declared before ui, which is a reference taken from it during construction.
    Engine engine;
    UiRoot& ui = engine.module<UiRoot>();
};

TEST_F(Widgets, DrawOrderIsDepthThenHierarchy) {
    SceneObject& panel = engine.createObject("panel");
    panel.add<Sprite>().depth = 1;
    make<Label>("caption", &panel).depth = 1;
    SceneObject& row = engine.createObject("row", &panel);
    make<Sprite>("icon", &row).depth = 1;
    make<Sprite>("back", nullptr).depth = 0;
    make<Sprite>("front", nullptr).depth = 5;
    make<Sprite>("later sibling", &panel).depth = 1;
    // The four widgets of depth 1 follow the tree from the top: panel, its caption, the icon
    // inside row, then the later sibling. The icon precedes that sibling because row comes first
    // under panel. Depths 0 and 5 go to the ends wherever they sit in the tree.
    EXPECT_EQ(drawnNames(), (std::vector<std::string>{"back", "panel", "caption", "icon", "later sibling", "front"}));
}

TEST_F(Widgets, ShownOnlyWhenActiveEnabledAndNotTransparent) {
    SceneObject& popup = engine.createObject("popup");
    AlphaWidget& fade = popup.add<AlphaWidget>(0.5f);
    Sprite& body = popup.add<Sprite>();
    body.colour.a = 0.8f;
    SceneObject& inner = engine.createObject("inner", &popup);
    inner.add<AlphaWidget>(0.5f);
    inner.add<Label>("hi");
    struct Case {
        const char* what;
        std::function<void()> act;
        std::vector<std::string> drawn;
        float bodyAlpha, textAlpha;
    };
    // Each row acts on the state left by the one before. At first the body has 0.8 * 0.5 = 0.4 and
    // the text, under both groups, 0.5 * 0.5 = 0.25. With the outer group disabled they go back to
    // 0.8 and 0.5.
    const Case cases[] = {
        {"groups multiply down the tree, on their own object too", [] {}, {"popup", "inner"}, 0.4f, 0.25f},
        {"a disabled group does not count", [&] { fade.setEnabled(false); }, {"popup", "inner"}, 0.8f, 0.5f},
        {"group alpha 0 hides the whole popup", [&] {
             // Undoes the previous row; a disabled group would not count, and its zero would hide
             // nothing.
             fade.setEnabled(true);
             fade.alpha = 0;
         }, {}, 0, 0},
        {"an inactive parent hides its children", [&] {
             // Full alpha again, so the inactive parent is the one reason left for an empty list.
             fade.alpha = 1;
             popup.setActive(false);
         }, {}, 0, 0},
        {"a disabled widget is not drawn", [&] {
             popup.setActive(true);
             body.setEnabled(false);
         }, {"inner"}, 0, 0.5f},
    };
    for (const Case& c : cases) {
        c.act();
        EXPECT_EQ(drawnNames(), c.drawn) << c.what;
        for (const UiDrawItem& i : ui.drawList()) {
            // The scene has two widgets, so an item that is not the body is the text.
            const float expected = i.widget == &body ? c.bodyAlpha : c.textAlpha;
            EXPECT_NEAR(i.alpha, expected, 1e-6f) << c.what << ": " << i.widget->object().name();
        }
    }
}

TEST_F(Widgets, RectsFollowTheTransform) {
    SceneObject& parent = engine.createObject("parent");
    parent.setPosition({300, 500, 0});
    parent.setLocalScale({2, 2, 1});
    Sprite& knob = make<Sprite>("knob", &parent);
    knob.object().setLocalPosition({19, -1, 0});
    knob.size = {30, 20};
    knob.pivot = {0, 1};  // top-left corner at the position
    // The parent's scale applies to offset and size: x is 300 + 19 * 2 = 338, y is 500 - 1 * 2 =
    // 498, and the size becomes 60 by 40. Pivot (0, 1) puts the position at the least x and
    // greatest y, so y runs from 458 to 498.
    const UiRect r = knob.canvasRect();
    EXPECT_EQ(r.min, Vec2(338, 458));
    EXPECT_EQ(r.max, Vec2(398, 498));
}

TEST_F(Widgets, UnknownSpriteShowsNothingAndIsLoggedOncePerName) {
    // A size without pixels is enough for the name to be known and the sprite to be listed.
    ui.atlas().add("car1", {{128, 64}, nullptr});
    Sprite& known = make<Sprite>("penguin", nullptr, "car1");
    make<Sprite>("a", nullptr, "menu_German");
    make<Sprite>("b", nullptr, "menu_German");
    make<Sprite>("c", nullptr, "frame9");
    make<Sprite>("plain", nullptr, "");
    std::vector<std::string> lines;
    const int sink = addLogSink([&](LogLevel level, std::string_view l) {
        // Other log levels are left out, so unrelated messages do not upset the count of two.
        if (level == LogLevel::Warning) lines.emplace_back(l);
    });
    setLogToStderr(false);
    // Listing again on later frames must add no lines, and a and b share one unknown name.
    for (int frame = 0; frame < 3; ++frame) {
        EXPECT_EQ(drawnNames(), (std::vector<std::string>{"penguin", "plain"})) << "an empty name is a plain rectangle";
        engine.step(1.0f / 60);
    }
    setLogToStderr(true);
    removeLogSink(sink);
    ASSERT_EQ(lines.size(), 2u) << "one line each for menu_German and frame9";
    EXPECT_NE(lines[0].find("menu_German"), std::string::npos);
    EXPECT_NE(lines[1].find("frame9"), std::string::npos);
    EXPECT_EQ(ui.drawList().front().sprite->size, Vec2(128, 64));
    // The draw list is not read between this line and the next, so the new name is already in the
    // atlas when it is first needed.
    known.spriteName = "car2";
    ui.atlas().add("car2");
    EXPECT_EQ(drawnNames().front(), "penguin") << "names added later show at once";
}

// Pictures are painted for the drawer only: finding a sprite, a frame with nothing drawing, or
// the draw list paints nothing; the drawer's ask paints a picture once, shared by every sprite
// and atlas that holds it, and a dropped picture is painted again on the next ask.
TEST_F(Widgets, PicturesArePaintedWhenTheDrawerAsksAndAgainAfterADrop) {
    int paints = 0;
    const auto picture = std::make_shared<const LazyPicture>([&paints] {
        ++paints;
        return Image::filled(4, 2, {1, 0, 0, 1});
    });
    const auto unshown = std::make_shared<const LazyPicture>([&paints] {
        // Adds 100 rather than 1, so a paint of this picture can be told from paints of the other
        // in the same total.
        paints += 100;
        return Image::filled(1, 1, {});
    });
    // Two names hold the same LazyPicture, which is what lets the sprites share one painted image.
    for (const char* name : {"shown", "same picture"}) ui.atlas().add(name, {{4, 2}, nullptr, picture});
    ui.atlas().add("never shown", {{1, 1}, nullptr, unshown});
    make<Sprite>("a", nullptr, "shown");
    make<Sprite>("b", nullptr, "same picture");
    for (int frame = 0; frame < 3; ++frame) engine.step(1.0f / 60);
    ASSERT_NE(ui.atlas().find("shown"), nullptr);
    const std::vector<UiDrawItem>& items = ui.drawList();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(paints, 0) << "stepping, finding and listing paint nothing";
    EXPECT_FALSE(picture->painted());

    // Keeps the pixels alive to the end of the test, for the pointer comparisons and for the check
    // after the drop.
    std::shared_ptr<const Image> first;
    for (const UiDrawItem& item : items) {
        const std::shared_ptr<const Image> image = item.sprite->image();
        ASSERT_NE(image, nullptr) << "the drawer gets pixels";
        EXPECT_EQ(image->width, 4);
        if (first) {
            EXPECT_EQ(image, first) << "one picture, one copy while held";
        }
        first = image;
    }
    // A second engine has its own atlas; the picture object is the one thing the two have in
    // common.
    Engine other;
    other.module<UiRoot>().atlas().add("shown", {{4, 2}, nullptr, picture});
    other.createObject("c").add<Sprite>("shown");
    EXPECT_EQ(other.module<UiRoot>().drawList().at(0).sprite->image(), first);
    EXPECT_EQ(paints, 1) << "painted once for every sprite and atlas, and the unshown one not at all";

    // Lets go of the picture's own hold on the pixels; the image itself lives on through first.
    picture->drop();
    EXPECT_FALSE(picture->held());
    EXPECT_EQ(first->width, 4) << "a holder of the pixels keeps them";
    EXPECT_TRUE(picture->painted()) << "painted once, even though dropped";
    // Goes by whether the picture was ever painted, not whether it is held now, so a dropped
    // picture is not painted ahead again. Asking for pixels does repaint it.
    EXPECT_FALSE(picture->paintUnlessEver());
    EXPECT_EQ(paints, 1);
    const std::shared_ptr<const Image> again = picture->pixels();
    EXPECT_EQ(paints, 2) << "the next ask paints it again";
    EXPECT_TRUE(picture->held());
    EXPECT_EQ(again->width, 4);

    EXPECT_FALSE(unshown->painted());
    EXPECT_TRUE(unshown->paintUnlessEver());
    EXPECT_EQ(ui.atlas().find("never shown")->image()->width, 1) << "painted ahead and held";
    // Two paints of the first picture plus 100 for this one; asking for the image after painting
    // ahead added nothing.
    EXPECT_EQ(paints, 102);
}

// Pictures painted ahead wait packed in runs and come back byte for byte: long runs, long stretches
// of unlike pixels, both mixed, one pixel, none.
TEST(PackedPictures, RunsAndUnlikePixelsComeBackAsPainted) {
    // Columns alternate in bands of the given width between clear and painted, and the painted
    // colour changes with x and y. A width of 40 on 64 columns gives 40 like pixels and then 24
    // that differ from their neighbours.
    const auto striped = [](int w, int h, int every) {
        Image img = Image::filled(w, h, {0, 0, 0, 0});
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if ((x / every) % 2) img.setPixel(x, y, {float(x % 7) / 7, float(y % 5) / 5, 1, 1});
        return img;
    };
    Image ramp(striped(300, 1, 1));  // every pixel unlike the next: literal packets of 128 and less
    for (int x = 0; x < 300; ++x) ramp.setPixel(x, 0, {float(x) / 300, 0, 0, 1});
    const Image cases[] = {Image::filled(300, 2, {0.2f, 0.4f, 0.6f, 0.8f}), ramp, striped(97, 13, 3),
                           striped(64, 64, 40), Image::filled(1, 1, {1, 0, 0, 1}), striped(5, 5, 1)};
    for (const Image& img : cases) {
        const std::vector<uint8_t> packed = packRuns(img);
        const Image back = unpackRuns(packed, img.width, img.height);
        EXPECT_EQ(back.width, img.width);
        EXPECT_EQ(back.height, img.height);
        // Compares the stored bytes, so a difference of one level in a single channel fails.
        EXPECT_EQ(back.rgba, img.rgba) << img.width << " x " << img.height;
    }
    // Unpacked, the same picture takes 600 * 4 = 2400 bytes.
    EXPECT_LT(packRuns(cases[0]).size(), 50u) << "600 like pixels in a few runs";
    // Whole-number division makes 300 / 64 equal 4, so the limit is 1204 and the packed size may
    // be at most 1203 for 1200 bytes of pixels.
    EXPECT_LT(packRuns(ramp).size(), 300u * 4 + 300 / 64) << "unlike pixels cost a byte per 128";

    // The data describes 97 * 13 = 1261 pixels. Data and size must agree exactly: 12 rows hold
    // 1164 and 14 hold 1358, and either mismatch gives an empty image, not a partly filled one.
    const std::vector<uint8_t> packed = packRuns(cases[2]);
    EXPECT_TRUE(unpackRuns({packed.begin(), packed.end() - 1}, 97, 13).empty()) << "cut short";
    EXPECT_TRUE(unpackRuns(packed, 97, 12).empty()) << "more than the size holds";
    EXPECT_TRUE(unpackRuns(packed, 97, 14).empty()) << "less than the size holds";
    Image odd = Image::filled(4, 4, {});
    // Leaves 63 bytes where 4 by 4 pixels need 64.
    odd.rgba.pop_back();
    EXPECT_TRUE(packRuns(odd).empty()) << "bytes that do not match the size";
}

// Painted ahead, a mostly flat picture is held in a fraction of its bytes and drawn as painted.
TEST(PackedPictures, APicturePaintedAheadIsHeldPackedAndUnpackedWhenAskedFor) {
    int paints = 0;
    Image painted = Image::filled(200, 100, {0, 0, 0, 0});
    // The colour depends on y alone, so a painted row is 20 clear pixels, 160 alike and 20 clear,
    // which suits packing in runs.
    for (int x = 20; x < 180; ++x)
        for (int y = 10; y < 90; ++y) painted.setPixel(x, y, {0.1f, 0.5f, float(y) / 100, 1});
    const auto picture = std::make_shared<const LazyPicture>([&] {
        ++paints;
        return painted;
    });
    ASSERT_TRUE(picture->paintUnlessEver());
    EXPECT_TRUE(picture->held());
    // The raw picture is 200 * 100 * 4 = 80000 bytes, so the held form must stay under 8000.
    EXPECT_LT(picture->heldBytes(), painted.rgba.size() / 10);
    const std::shared_ptr<const Image> pixels = picture->pixels();
    EXPECT_EQ(pixels->rgba, painted.rgba);
    EXPECT_EQ(paints, 1) << "unpacked, not painted again";
    picture->drop();
    EXPECT_FALSE(picture->held());
    EXPECT_EQ(picture->heldBytes(), 0u);
    // After the drop there is no packed copy left to unpack, so this ask runs the closure a second
    // time.
    EXPECT_EQ(picture->pixels()->rgba, painted.rgba);
    EXPECT_EQ(paints, 2);
}

// What a drawer paints ahead: the pictures of the scene's sprites, hidden ones too, each once;
// not those of sprites elsewhere, of unknown names or with pixels given.
TEST_F(Widgets, ScenePicturesAreThoseOfItsSpritesShownOrHidden) {
    const auto paint = [] { return Image::filled(1, 1, {}); };
    const auto shared = std::make_shared<const LazyPicture>(paint), hidden = std::make_shared<const LazyPicture>(paint),
               elsewhere = std::make_shared<const LazyPicture>(paint);
    ui.atlas().add("one", {{1, 1}, nullptr, shared});
    ui.atlas().add("same", {{1, 1}, nullptr, shared});
    ui.atlas().add("hidden", {{1, 1}, nullptr, hidden});
    ui.atlas().add("elsewhere", {{1, 1}, nullptr, elsewhere});
    // Has finished pixels and no LazyPicture, so there is nothing to paint ahead for it.
    ui.atlas().add("given", {{1, 1}, std::make_shared<const Image>(paint()), nullptr});
    // The revision is compared for change and not for a set value, so the test does not depend on
    // how far it moves per widget.
    const uint64_t before = ui.widgetsRevision();
    make<Sprite>("a", nullptr, "one");
    make<Sprite>("b", nullptr, "same");
    make<Sprite>("c", nullptr, "given");
    make<Sprite>("d", nullptr, "no such name");
    Sprite& h = make<Sprite>("e", nullptr, "hidden");
    h.object().setActive(false);
    EXPECT_NE(ui.widgetsRevision(), before);
    std::vector<std::shared_ptr<const LazyPicture>> want{shared, hidden};
    // The expected list is sorted by pointer to match the result, since the order of the two
    // addresses is not fixed.
    std::sort(want.begin(), want.end());
    EXPECT_EQ(ui.scenePictures(), want);

    const uint64_t added = ui.widgetsRevision();
    engine.destroy(h.object());
    // The set is read after two steps, which gives the destroyed object time to leave the scene.
    for (int frame = 0; frame < 2; ++frame) engine.step(1.0f / 60);
    EXPECT_NE(ui.widgetsRevision(), added) << "a widget gone";
    // The hidden picture is still in the atlas but no sprite names it now, so the set follows the
    // scene and not the atlas.
    EXPECT_EQ(ui.scenePictures(), std::vector<std::shared_ptr<const LazyPicture>>{shared});
}

TEST_F(Widgets, SlidersAndNumbersByName) {
    SceneObject& bar = engine.createObject("greenBar");
    Sprite& fill = bar.add<Sprite>("bar_fill");
    Slider& slider = bar.add<Slider>();
    // Links the slider to the sprite whose fill amount follows its value.
    slider.foreground = &fill;
    AlphaWidget& group = bar.add<AlphaWidget>();
    struct Case {
        const char* what;
        const char* property;
        float written;
        float sliderValue, fillAmount;
    };
    // The rows run in order on one bar. The last writes the fill directly and expects the slider
    // still at 0.01 from the row before, so the link runs from value to fill and not back.
    const Case cases[] = {
        {"value drives the fill", "value", 0.25f, 0.25f, 0.25f},
        {"value is clamped above", "value", 1.5f, 1, 1},
        {"and below", "value", -0.5f, 0, 0},
        {"the ends are exact", "value", 0.01f, 0.01f, 0.01f},
        {"fill amount alone leaves the value", "fillAmount", 0.6f, 0.01f, 0.6f},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(writeFloatProperty(bar, c.property, c.written)) << c.what;
        EXPECT_FLOAT_EQ(slider.value(), c.sliderValue) << c.what;
        EXPECT_FLOAT_EQ(fill.fillAmount(), c.fillAmount) << c.what;
    }
    EXPECT_TRUE(writeFloatProperty(bar, "alpha", 0.3f));
    // Both the sprite and the group know "alpha"; the sprite was added first, so its colour
    // changes.
    EXPECT_FLOAT_EQ(fill.colour.a, 0.3f) << "the first component that knows the name takes it";
    // The group's own property, as a tween reaches it.
    const FloatProperties::Property* alpha = group.findProperty("alpha");
    ASSERT_NE(alpha, nullptr);
    // Found on the group itself, the property skips the search through the object's components and
    // writes the group's own field.
    alpha->set(0.5f);
    EXPECT_FLOAT_EQ(group.alpha, 0.5f);
    EXPECT_FLOAT_EQ(alpha->get(), 0.5f);
    EXPECT_FALSE(writeFloatProperty(bar, "volume", 1)) << "an unknown name is refused";
    EXPECT_FALSE(readFloatProperty(bar, "volume"));
    // Still the last value written to the slider; the later writes to fill and alpha did not touch
    // it.
    EXPECT_FLOAT_EQ(*readFloatProperty(bar, "value"), 0.01f);
}

}  // namespace
}  // namespace vt
