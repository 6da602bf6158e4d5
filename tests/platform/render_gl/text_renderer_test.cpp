// The text cache: steady requests never rasterise again, the bound holds, boxes are respected.
#include "gl_fixture.h"

#include "platform/render/gl/text_renderer.h"

namespace vt::testing {
namespace {

using gl::TextRenderer;
using gl::TextRequest;

class TextCache : public GlFixture {};

TEST_F(TextCache, SameRequestReusesItsPictureAndTheBoundEvictsTheOldest) {
    TextRenderer text({});
    ASSERT_TRUE(text.available());
    const gl::TextImage* first = text.get({"Score 10", 32});
    ASSERT_NE(first, nullptr);
    const GLuint texture = first->texture;
    EXPECT_EQ(text.get({"Score 10", 32})->texture, texture);
    EXPECT_EQ(text.rasterisedCount(), 1u);
    text.get({"Score 10", 40});
    EXPECT_EQ(text.rasterisedCount(), 2u) << "another size is another picture";

    for (std::size_t i = 0; i < TextRenderer::kMaxCached + 10; ++i) {
        const std::string s = "n" + std::to_string(i);
        text.get({s, 20});
    }
    EXPECT_EQ(text.cachedCount(), TextRenderer::kMaxCached);
    const std::size_t before = text.rasterisedCount();
    text.get({"n" + std::to_string(TextRenderer::kMaxCached + 9), 20});
    EXPECT_EQ(text.rasterisedCount(), before) << "the newest is still there";
    text.get({"Score 10", 32});
    EXPECT_EQ(text.rasterisedCount(), before + 1) << "the oldest went";
}

TEST_F(TextCache, BoxesWrapAndShrinkAndBadTextIsHarmless) {
    TextRenderer text({});
    const gl::TextImage* line = text.get({"one two three four five six", 30});
    ASSERT_NE(line, nullptr);
    const int lineHeight = line->height;
    const gl::TextImage* wrapped = text.get({"one two three four five six", 30, 120, 0});
    EXPECT_LE(wrapped->width, 120);
    EXPECT_GE(wrapped->height, 2 * lineHeight);
    const gl::TextImage* fitted = text.get({"one two three four five six", 30, 120, 40});
    EXPECT_LE(fitted->width, 120);
    EXPECT_LE(fitted->height, 40);
    EXPECT_LT(fitted->pixelSize, 30);
    const gl::TextImage* japanese = text.get({"スマホを左右に傾けて運転し、コインを全部集めよう！", 30, 200, 0});
    EXPECT_LE(japanese->width, 200) << "Japanese breaks between characters";
    EXPECT_EQ(text.get({"", 30}), nullptr);
    EXPECT_NE(text.get({"bad \xff\xfe bytes \xe3\x81", 30}), nullptr);
}

TEST_F(TextCache, NoUsableFontLogsAndDrawsNothing) {
    TextRenderer text({"/nonexistent/font.ttf"});
    EXPECT_FALSE(text.available());
    EXPECT_EQ(text.get({"x", 20}), nullptr);
}

}  // namespace
}  // namespace vt::testing
