// Every text of the shell, the logo and loading screens, the showcase and the environments' HUD,
// in English, Japanese and Turkish, laid out by the drawer's own text layout at the canvas's size:
// a label fits its box at the size it asks for (the layout shrinks a text that does not fit, so a
// shrunk text overflowed), and a picture's caption stays on one line within its area unless that
// area is made for a paragraph. Each scene
// is walked whole, hidden objects included, after the language's localisation has run.
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gl_fixture.h"
#include "content/content.h"
#include "content/process_state.h"
#include "content/ride_values.h"
#include "content/shell_scene.h"
#include "platform/core/device.h"
#include "platform/core/log.h"
#include "platform/render/gl/text_renderer.h"
#include "platform/ui/label.h"
#include "platform/ui/sprite.h"
#include "platform/ui/sprite_atlas.h"
#include "platform/ui/ui_root.h"

namespace velotrax::testing {
namespace {

class CaptionFit : public vt::testing::GlFixture {
protected:
    void TearDown() override {
        vt::setDeviceLanguageOverride(std::nullopt);
        vt::setLogToStderr(true);
        GlFixture::TearDown();
    }

    // The scene built fresh in the language, stepped past its start.
    void open(const std::string& language, std::string_view scene) {
        engine.reset();
        content::resetProcessState();
        vt::setDeviceLanguageOverride(language);
        engine = std::make_unique<vt::Engine>();
        content::registerContent(*engine);
        ASSERT_TRUE(engine->loadSceneNow(scene)) << scene;
        for (int i = 0; i < 3; ++i) engine->step(1.0f / 60);
    }

    // The scene drawn by the GL drawer after its first frames.
    vt::Image drawn(const std::string& language, std::string_view scene, int steps, const char* show = nullptr) {
        engine.reset();
        content::resetProcessState();
        vt::setDeviceLanguageOverride(language);
        engine = std::make_unique<vt::Engine>();
        engine->module<vt::UiRoot>();
        useRenderer({});
        content::registerContent(*engine);
        EXPECT_TRUE(engine->loadSceneNow(scene)) << scene;
        for (int i = 0; i < steps; ++i) engine->step(1.0f / 60);
        std::string name = "shell_" + std::string(scene) + "_" + language;
        if (show) {
            for (const auto& o : engine->objects())
                if (o && o->name() == show) o->setActive(true);
            name += std::string("_") + show;
        }
        vt::Image img = frame();
        save(img, name);
        return img;
    }
    // The drawable row of a canvas height.
    int rowOf(float canvasY) {
        const vt::Vec2 p = engine->module<vt::UiRoot>().canvasToScreen({320, canvasY});
        return vt::testing::kDrawableHeight - 1 - int(p.y);
    }

    // Every overflow of the scene's texts, one line each.
    std::vector<std::string> overflows(vt::gl::TextRenderer& text) {
        std::vector<std::string> found;
        const vt::UiRoot& ui = engine->module<vt::UiRoot>();
        for (const auto& o : engine->objects()) {
            if (!o || o->isBeingDestroyed()) continue;
            for (vt::Widget* w : o->getAll<vt::Widget>()) {
                const vt::Vec2 box = w->canvasRect().size();
                if (const auto* label = dynamic_cast<const vt::Label*>(w)) {
                    if (label->text.empty()) continue;
                    const vt::gl::TextImage* img = text.get(
                        {label->text, label->fontSize, int(box.x + 0.5f), int(box.y + 0.5f), label->alignment, false});
                    if (img && img->pixelSize < label->fontSize)
                        found.push_back(o->name() + " \"" + label->text + "\" shrank from " +
                                        std::to_string(label->fontSize) + " to " + std::to_string(img->pixelSize));
                    continue;
                }
                const auto* sprite = dynamic_cast<const vt::Sprite*>(w);
                if (!sprite || sprite->spriteName.empty()) continue;
                const vt::SpriteInfo* info = ui.atlas().find(sprite->spriteName);
                if (!info || info->caption.empty()) continue;
                // As the drawer writes a caption: its area of the picture, a small inset, bold.
                const vt::Vec2 area = box * (info->captionMax - info->captionMin);
                const float size = info->captionSize > 0 ? info->captionSize : area.y * 0.42f;
                const vt::Vec2 inner = area - 2.0f * vt::Vec2(area.x * 0.08f, area.y * 0.06f);
                const vt::gl::TextImage* img = text.get({info->caption, int(std::lround(size)), int(inner.x),
                                                         int(inner.y), vt::TextAlignment::Centre, true});
                if (!img) continue;
                // Only an area that holds three lines of the caption's size is a paragraph's.
                const bool paragraph = info->captionSize > 0 && inner.y >= 3 * size;
                if (img->lineCount > 1 && !paragraph)
                    found.push_back(o->name() + " \"" + info->caption + "\" wrapped into " +
                                    std::to_string(img->lineCount) + " lines");
                // A caption of its own size must keep it; one sized to its area may shrink a little
                // to fit the width, not to a size that no longer reads at a glance.
                const float least = info->captionSize > 0 ? size : size * 0.6f;
                if (float(img->pixelSize) < least - 0.5f)
                    found.push_back(o->name() + " \"" + info->caption + "\" shrank from " +
                                    std::to_string(int(std::lround(size))) + " to " + std::to_string(img->pixelSize));
            }
        }
        return found;
    }
};

TEST_F(CaptionFit, EveryTextFitsItsBoxInEveryLanguage) {
    vt::setLogToStderr(false);
    vt::gl::TextRenderer text(vt::gl::defaultFontFiles());
    ASSERT_TRUE(text.available()) << "no font on this machine";
    std::vector<std::string_view> scenes{content::kLogoScene, content::kLoadingScene, content::kShellScene,
                                         content::kHighwayScene};
    for (std::string_view s : content::kShowcaseScenes) scenes.push_back(s);
    for (const char* language : {"English", "Japanese", "Turkish"}) {
        for (std::string_view scene : scenes) {
            SCOPED_TRACE(std::string(language) + " " + std::string(scene));
            open(language, scene);
            for (const std::string& overflow : overflows(text)) ADD_FAILURE() << overflow;
        }
    }
}

// The loading screen's words sit under its bar in every language: the bike and the bar above them
// look the same whatever the language, and the words show in their strip.
TEST_F(CaptionFit, TheLoadingWordsLeaveTheBarAndThePictureAlone) {
    vt::setLogToStderr(false);
    const vt::Image english = drawn("English", content::kLoadingScene, 1);
    const int barTop = rowOf(1136), barBottom = rowOf(500), stripTop = rowOf(480), stripBottom = rowOf(360);
    for (const char* language : {"Japanese", "Turkish"}) {
        SCOPED_TRACE(language);
        const vt::Image local = drawn(language, content::kLoadingScene, 1);
        ASSERT_EQ(engine->sceneName(), content::kLoadingScene) << "drawn before the shell took over";
        int differing = 0, lit = 0;
        for (int y = std::max(barTop, 0); y <= barBottom; ++y)
            for (int x = vt::testing::kGameX; x < vt::testing::kGameX + vt::testing::kGameWidth; ++x)
                differing += !vt::testing::near(english.pixel(x, y), local.pixel(x, y), 0.02f);
        for (int y = stripTop; y <= stripBottom; ++y)
            for (int x = vt::testing::kGameX; x < vt::testing::kGameX + vt::testing::kGameWidth; ++x)
                lit += local.pixel(x, y).r > 0.6f;
        EXPECT_EQ(differing, 0) << "the words reach over the bar or the bike";
        EXPECT_GT(lit, 20) << "the words show under the bar";
    }
    // For a person to look at: the ride's controls and tilt card, a showcase scene, the items panel.
    for (const char* language : {"English", "Japanese", "Turkish"}) {
        drawn(language, content::kHighwayScene, 3);
        drawn(language, "02_Play", 3);
        drawn(language, content::kShellScene, 3, "Items");
    }
}

}  // namespace
}  // namespace velotrax::testing
