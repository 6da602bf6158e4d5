// The text cache: steady requests never rasterise again, the bounds hold, boxes are respected.
#include "gl_fixture.h"

#include "platform/render/gl/text_renderer.h"

namespace vt::testing {
namespace {

using gl::TextRenderer;
using gl::TextRequest;

// Drives a TextRenderer directly and checks its cache through counters and returned pictures. A
// request is a text, a pixel size and optionally a box width and height; get() answers with a
// cached picture or rasterises one, which rasterisedCount() reveals. Eviction has two sides: a
// bound on the number of texts, and a byte budget applied as endFrame() calls age the unused ones.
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

    // Together with the two pictures above this asks for kMaxCached + 12 different texts, so 12
    // must go: both "Score 10" sizes, then n0 to n9.
    for (std::size_t i = 0; i < TextRenderer::kMaxCached + 10; ++i) {
        const std::string s = "n" + std::to_string(i);
        text.get({s, 20});
    }
    EXPECT_EQ(text.cachedCount(), TextRenderer::kMaxCached);
    const std::size_t before = text.rasterisedCount();
    // Checked before "Score 10", because a miss adds a picture and pushes out another.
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
    // A height of 0 sets no limit, so the text keeps its size and grows downwards.
    const gl::TextImage* wrapped = text.get({"one two three four five six", 30, 120, 0});
    EXPECT_LE(wrapped->width, 120);
    EXPECT_GE(wrapped->height, 2 * lineHeight);
    // With both sides limited, wrapping alone does not fit, so the pixel size has to drop below
    // 30.
    const gl::TextImage* fitted = text.get({"one two three four five six", 30, 120, 40});
    EXPECT_LE(fitted->width, 120);
    EXPECT_LE(fitted->height, 40);
    EXPECT_LT(fitted->pixelSize, 30);
    const gl::TextImage* japanese = text.get({"スマホを左右に傾けて運転し、コインを全部集めよう！", 30, 200, 0});
    EXPECT_LE(japanese->width, 200) << "Japanese breaks between characters";
    EXPECT_EQ(text.get({"", 30}), nullptr);
    // The bytes ff and fe never occur in UTF-8, and e3 81 is a three-byte character cut short at
    // the end of the string.
    EXPECT_NE(text.get({"bad \xff\xfe bytes \xe3\x81", 30}), nullptr);
}

TEST_F(TextCache, TheInkBoxHoldsEveryCoveredPixelAndNoEmptyEdge) {
    TextRenderer text({});
    for (const char* s : {"Score 10", "ygj", "傾けて操作", "EĞEREK SÜR", "one two three four", " - "}) {
        SCOPED_TRACE(s);
        const gl::TextImage* img = text.get({s, 32, 200, 0});
        ASSERT_NE(img, nullptr);
        ASSERT_GT(img->inkWidth, 0);
        ASSERT_GT(img->inkHeight, 0);
        ASSERT_LE(img->inkX + img->inkWidth, img->width);
        ASSERT_LE(img->inkY + img->inkHeight, img->height);
        // Coverage holds one value per pixel, row after row: in a picture 100 wide, (3, 2) is
        // entry 203.
        auto covered = [&](int x, int y) { return img->coverage[std::size_t(y) * std::size_t(img->width) + std::size_t(x)] > 0; };
        bool left = false, right = false, top = false, bottom = false;
        for (int y = 0; y < img->height; ++y)
            for (int x = 0; x < img->width; ++x) {
                const bool inside = x >= img->inkX && x < img->inkX + img->inkWidth && y >= img->inkY &&
                                    y < img->inkY + img->inkHeight;
                if (!covered(x, y)) continue;
                ASSERT_TRUE(inside) << "ink outside its box at " << x << "," << y;
                // The box's far edge is exclusive: inkX 3 with inkWidth 10 spans columns 3 to 12.
                // Ink on all four edges, with none outside, proves the box cannot be smaller.
                left |= x == img->inkX, right |= x == img->inkX + img->inkWidth - 1;
                top |= y == img->inkY, bottom |= y == img->inkY + img->inkHeight - 1;
            }
        EXPECT_TRUE(left && right && top && bottom) << "every edge of the box touches ink";
    }
    EXPECT_LT(text.get({"Score 10", 32})->inkHeight, text.get({"Score 10", 32})->height)
        << "the line's room above the capitals is left out";
    const gl::TextImage* blank = text.get({"   ", 32});
    // Spaces give a picture without ink, while an empty string gives null; callers have to handle
    // both.
    ASSERT_NE(blank, nullptr);
    EXPECT_EQ(blank->inkWidth, 0) << "blank text has no ink to draw";
}

// A ride's screen: steady texts (one outlined) drawn every frame, and a counter drawing each new
// value once, which is never asked for again.
TEST_F(TextCache, PastTheBudgetTextsUndrawnForAWhileGoTheLongestUndrawnFirst) {
    TextRenderer text({});
    ASSERT_TRUE(text.available());
    const auto steady = [&] {
        text.get({"SPEED", 40});
        text.outlineOf(*text.get({"BEST 1200", 40}), 2);
    };
    steady();
    const std::size_t screen = text.heldBytes();
    ASSERT_GT(screen, 0u);
    // The steady texts take half of this budget, which leaves the other half for old counter
    // values.
    text.setKeptBytes(2 * screen);
    const int values = 40;
    for (int i = 0; i < values; ++i) {
        steady();
        text.get({"SCORE: " + std::to_string(i * 10), 40});
        text.endFrame();
    }
    // 40 counter values plus the two steady texts make 42; the outline is not counted as a text.
    // The loop must stay short enough that no value goes stale.
    EXPECT_EQ(text.cachedCount(), std::size_t(values + 2)) << "over budget, but every text was drawn lately";
    EXPECT_GT(text.heldBytes(), 2 * screen);

    const std::size_t rasterised = text.rasterisedCount();
    // Runs kStaleFrames + 1 frames, so even the last counter value goes stale while steady() keeps
    // its own texts fresh.
    for (uint64_t f = 0; f <= TextRenderer::kStaleFrames; ++f) {
        steady();
        text.endFrame();
    }
    EXPECT_LE(text.heldBytes(), 2 * screen);
    EXPECT_GT(text.cachedCount(), 2u) << "stale texts within the budget stay";
    const std::size_t kept = text.cachedCount();
    // Nothing is requested here, so the steady texts go stale too, yet staleness alone removes
    // nothing.
    for (uint64_t f = 0; f <= TextRenderer::kStaleFrames; ++f) text.endFrame();
    EXPECT_EQ(text.cachedCount(), kept) << "under budget nothing goes";
    steady();
    EXPECT_EQ(text.rasterisedCount(), rasterised) << "the texts drawn every frame stayed";
    // The newest value, 390, is asked for before 0, since the miss on 0 rasterises and would blur
    // the count.
    text.get({"SCORE: " + std::to_string((values - 1) * 10), 40});
    EXPECT_EQ(text.rasterisedCount(), rasterised) << "the newest value stayed";
    text.get({"SCORE: 0", 40});
    EXPECT_EQ(text.rasterisedCount(), rasterised + 1) << "the oldest went";

    // With no budget every stale text goes, outlines included, and nothing is left counted.
    text.setKeptBytes(0);
    for (uint64_t f = 0; f <= TextRenderer::kStaleFrames + 1; ++f) text.endFrame();
    EXPECT_EQ(text.cachedCount(), 0u);
    EXPECT_EQ(text.heldBytes(), 0u);
}

TEST_F(TextCache, NoUsableFontLogsAndDrawsNothing) {
    // A font that cannot be loaded leaves the object usable: available() is false and get()
    // returns null.
    TextRenderer text({"/nonexistent/font.ttf"});
    EXPECT_FALSE(text.available());
    EXPECT_EQ(text.get({"x", 20}), nullptr);
}

}  // namespace
}  // namespace vt::testing
