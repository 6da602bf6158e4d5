// The interface's quad batch drawn straight onto the drawable: rounded rectangles and what they
// tell the world to skip, outlined text.
#include <epoxy/gl.h>

#include <cmath>
#include <vector>

#include "gl_fixture.h"
#include "platform/render/gl/gl_program.h"
#include "platform/render/gl/gpu_cache.h"
#include "platform/render/gl/quad_batch.h"

namespace vt::testing {
namespace {

class QuadBatchDrawing : public GlFixture {
protected:
    void SetUp() override {
        GlFixture::SetUp();
        if (IsSkipped()) return;
        ASSERT_TRUE(programs.build("#version 330 core"));
        batch = std::make_unique<gl::QuadBatch>(programs, cache.white());
        glViewport(0, 0, kDrawableWidth, kDrawableHeight);
        glDisable(GL_SCISSOR_TEST);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glDepthMask(GL_TRUE);
    }
    void TearDown() override {
        batch.reset();
        GlFixture::TearDown();
    }
    // Pixels bottom row first, 0..255 per channel.
    std::vector<uint8_t> colours() {
        std::vector<uint8_t> px(std::size_t(kDrawableWidth) * kDrawableHeight * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, kDrawableWidth, kDrawableHeight, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
        return px;
    }
    std::vector<float> depths() {
        std::vector<float> d(std::size_t(kDrawableWidth) * kDrawableHeight);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, kDrawableWidth, kDrawableHeight, GL_DEPTH_COMPONENT, GL_FLOAT, d.data());
        return d;
    }

    gl::GpuCache cache;
    gl::FlatPrograms programs;
    std::unique_ptr<gl::QuadBatch> batch;
};

// A pixel centre's distance to a rounded rectangle's outline, negative inside.
float outlineDistance(Vec2 p, Vec2 min, Vec2 max, float r) {
    const Vec2 q = glm::abs(p - (min + max) / 2.0f) - ((max - min) / 2.0f - r);
    return glm::length(glm::max(q, Vec2(0))) + std::min(std::max(q.x, q.y), 0.0f) - r;
}

// 1 inside, 0 outside, -1 within the pixel either side of the outline, which is smoothed.
int placeOf(Vec2 p, Vec2 min, Vec2 max, float r) {
    const float d = outlineDistance(p, min, max, r);
    return d < -1 ? 1 : d > 1 ? 0 : -1;
}

TEST_F(QuadBatchDrawing, RoundedRectanglesAreOneColourInsideAndRoundAtTheCorners) {
    struct Case {
        Vec2 min, max;
        float radius;
        Color colour;
    };
    const Case cases[] = {
        {{30.3f, 40.6f}, {210.7f, 250.2f}, 40, {0.2f, 0.6f, 0.9f, 1}},  // wide soft edge, fractional corners
        {{60, 100}, {180, 140}, 12, {1, 0.8f, 0.1f, 1}},
        {{100, 20}, {140, 60}, 3, {0.9f, 0.2f, 0.3f, 1}},  // the radius is all soft edge
        {{20.5f, 30.5f}, {220.5f, 260.5f}, 30, {1, 1, 1, 0.5f}},  // see-through: blended once everywhere
    };
    const Color ground{0.1f, 0.1f, 0.1f, 1};
    for (const Case& k : cases) {
        SCOPED_TRACE(::testing::Message() << "radius " << k.radius << " alpha " << k.colour.a);
        glClearColor(ground.r, ground.g, ground.b, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        batch->begin(kDrawableWidth, kDrawableHeight);
        batch->roundedRect(k.min, k.max, k.radius, k.colour);
        batch->draw();
        const std::vector<uint8_t> px = colours();
        auto expected = [&](float channel, float under) { return 255.0f * (channel * k.colour.a + under * (1 - k.colour.a)); };
        int inside = 0, outside = 0, partial = 0;
        for (int y = 0; y < kDrawableHeight; ++y)
            for (int x = 0; x < kDrawableWidth; ++x) {
                const uint8_t* p = &px[(std::size_t(y) * kDrawableWidth + std::size_t(x)) * 4];
                const int place = placeOf({x + 0.5f, y + 0.5f}, k.min, k.max, k.radius);
                if (place == 1) {
                    ASSERT_NEAR(p[0], expected(k.colour.r, ground.r), 1.5f) << "inside at " << x << "," << y;
                    ASSERT_NEAR(p[1], expected(k.colour.g, ground.g), 1.5f) << "inside at " << x << "," << y;
                    ASSERT_NEAR(p[2], expected(k.colour.b, ground.b), 1.5f) << "inside at " << x << "," << y;
                    ++inside;
                } else if (place == 0) {
                    ASSERT_NEAR(p[0], 255 * ground.r, 1.5f) << "outside at " << x << "," << y;
                    ASSERT_NEAR(p[2], 255 * ground.b, 1.5f) << "outside at " << x << "," << y;
                    ++outside;
                } else if (std::abs(p[0] - 255 * ground.r) > 2 && std::abs(p[0] - expected(k.colour.r, ground.r)) > 2) {
                    ++partial;  // the outline's soft edge
                }
            }
        EXPECT_GT(inside, 100);
        EXPECT_GT(outside, 100);
        if (k.radius >= 12) {
            EXPECT_GT(partial, 4) << "the corners are smoothed, not cut";
        }
    }
}

TEST_F(QuadBatchDrawing, AnOpaqueRoundedRectangleMarksItsBodyButNotItsCorners) {
    const Vec2 min{40, 50}, max{200, 230};
    const float radius = 36;
    glClearDepth(1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    batch->begin(kDrawableWidth, kDrawableHeight);
    batch->roundedRect(min, max, radius, {0.3f, 0.3f, 0.8f, 1});
    batch->roundedRect({10, 10}, {60, 40}, 8, {1, 1, 1, 0.5f});  // see-through: never marked
    batch->markCovered(false);
    const std::vector<float> d = depths();
    batch->draw();
    glDisable(GL_DEPTH_TEST);
    int marked = 0, body = 0;
    for (int y = 0; y < kDrawableHeight; ++y)
        for (int x = 0; x < kDrawableWidth; ++x) {
            const float depth = d[std::size_t(y) * kDrawableWidth + std::size_t(x)];
            const float distance = outlineDistance({x + 0.5f, y + 0.5f}, min, max, radius);
            if (depth < 0.5f) {
                ++marked;
                ASSERT_LT(distance, -0.5f) << "a pixel of the smoothed outline or beyond would hide the world at " << x << "," << y;
            }
            // Beyond the blended band along the outline, a pixel wide; the corners' squares are
            // left to the world whole.
            const float cx = x + 0.5f, cy = y + 0.5f;
            const bool corner = (cx < min.x + radius || cx > max.x - radius) && (cy < min.y + radius || cy > max.y - radius);
            if (distance < -1.5f && !corner) {
                ++body;
                ASSERT_LT(depth, 0.5f) << "the body is left to the world at " << x << "," << y;
            }
        }
    EXPECT_GT(body, 15000);
    EXPECT_GT(marked, body);
}

// Opaque rectangles over nothing recorded before them are drawn with the marks, once; one over
// an earlier quad waits for its turn, so the picture is the one drawing in order gives.
TEST_F(QuadBatchDrawing, OpaqueRectanglesOverNothingEarlierAreDrawnWithTheMarksAndOnlyThen) {
    const Color ground{0.2f, 0.2f, 0.2f, 1}, red{1, 0, 0, 0.5f}, blue{0, 0, 1, 1}, green{0, 1, 0, 1},
                veil{1, 1, 1, 0.5f};
    auto pixel = [](const std::vector<uint8_t>& px, int x, int y) {
        const uint8_t* c = &px[(std::size_t(y) * kDrawableWidth + std::size_t(x)) * 4];
        return Color{c[0] / 255.0f, c[1] / 255.0f, c[2] / 255.0f, 1};
    };
    for (const bool early : {true, false}) {
        glClearColor(ground.r, ground.g, ground.b, 1);
        glClearDepth(1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        batch->begin(kDrawableWidth, kDrawableHeight);
        batch->rect({20, 20}, {80, 80}, red);     // see-through, first
        batch->rect({60, 60}, {120, 120}, blue);  // opaque, over part of it: waits its turn
        batch->rect({140, 20}, {200, 80}, green); // opaque, over nothing before it
        batch->rect({130, 25}, {160, 75}, veil);   // see-through, later, over the green
        batch->rect({200, 20}, {230, 80}, green); // touching the green only: over nothing
        batch->markCovered(early);
        const std::vector<uint8_t> marked = colours();
        EXPECT_TRUE(near(pixel(marked, 170, 30), early ? green : ground)) << "early " << early;
        EXPECT_TRUE(near(pixel(marked, 215, 50), early ? green : ground)) << "early " << early;
        EXPECT_TRUE(near(pixel(marked, 100, 100), ground)) << "the blue lies over the red: not yet";
        batch->draw();
        const std::vector<uint8_t> px = colours();
        const Color veiled{0.5f, 1, 0.5f, 1};
        EXPECT_TRUE(near(pixel(px, 70, 70), blue)) << "blue over red, early " << early;
        EXPECT_TRUE(near(pixel(px, 30, 30), {0.6f, 0.1f, 0.1f, 1}, 0.02f)) << "red over the ground, early " << early;
        EXPECT_TRUE(near(pixel(px, 150, 30), veiled, 0.02f)) << "the veil stays over the green, early " << early;
        EXPECT_TRUE(near(pixel(px, 190, 60), green)) << "early " << early;
    }
    // What the marks drew is not drawn again: wiped in between, it stays wiped.
    batch->begin(kDrawableWidth, kDrawableHeight);
    batch->rect({140, 20}, {200, 80}, green);
    batch->rect({60, 60}, {120, 120}, red);
    batch->markCovered(true);
    glClear(GL_COLOR_BUFFER_BIT);
    batch->draw();
    const std::vector<uint8_t> px = colours();
    EXPECT_TRUE(near(pixel(px, 170, 50), ground));
    EXPECT_TRUE(near(pixel(px, 100, 100), {0.6f, 0.1f, 0.1f, 1}, 0.02f));
}

// What the interface leaves showing: the area less what its opaque, upright, untextured
// rectangles cover, at the pixels whose centres they wholly cover, in rows from the bottom.
TEST_F(QuadBatchDrawing, TheAreaLeftShowingIsWhatNoLargeOpaqueUprightRectangleCovers) {
    using Pixels = gl::QuadBatch::Pixels;
    const Pixels all{0, 0, kDrawableWidth, kDrawableHeight};
    const GLuint picture = cache.white() + 1000;  // any texture but the white one is a picture
    const Color blue{0, 0, 1, 1};
    struct Case {
        const char* what;
        void (*record)(gl::QuadBatch&, GLuint, Color);
        std::vector<Pixels> showing;
    };
    const Case cases[] = {
        {"nothing", [](gl::QuadBatch&, GLuint, Color) {}, {all}},
        {"opaque over all, half a pixel past", [](gl::QuadBatch& b, GLuint, Color c) {
             b.rect({-0.5f, -0.5f}, {kDrawableWidth + 0.5f, kDrawableHeight + 0.5f}, c);
         }, {}},
        {"half a pixel short at the top", [](gl::QuadBatch& b, GLuint, Color c) {
             b.rect({0, 0}, {kDrawableWidth, kDrawableHeight - 0.5f}, c);
         }, {{0, kDrawableHeight - 1, kDrawableWidth, kDrawableHeight}}},
        {"see-through", [](gl::QuadBatch& b, GLuint, Color) { b.rect({0, 0}, {kDrawableWidth, kDrawableHeight}, {0, 0, 1, 0.99f}); },
         {all}},
        {"a picture", [](gl::QuadBatch& b, GLuint t, Color) { b.rect({0, 0}, {kDrawableWidth, kDrawableHeight}, {1, 1, 1, 1}, t); },
         {all}},
        {"a band across", [](gl::QuadBatch& b, GLuint, Color c) { b.rect({0, 100}, {kDrawableWidth, 200}, c); },
         {{0, 0, kDrawableWidth, 100}, {0, 200, kDrawableWidth, kDrawableHeight}}},
        {"a box inside", [](gl::QuadBatch& b, GLuint, Color c) { b.rect({60, 100}, {180, 200}, c); },
         {{0, 0, kDrawableWidth, 100}, {0, 100, 60, 200}, {180, 100, kDrawableWidth, 200}, {0, 200, kDrawableWidth, kDrawableHeight}}},
        {"two halves", [](gl::QuadBatch& b, GLuint, Color c) {
             b.rect({0, 0}, {120, kDrawableHeight}, c);
             b.rect({120, 0}, {kDrawableWidth, kDrawableHeight}, c);
         }, {}},
        {"too small to leave out", [](gl::QuadBatch& b, GLuint, Color c) { b.rect({10, 10}, {30, 30}, c); }, {all}},
        {"turned a little", [](gl::QuadBatch& b, GLuint, Color c) {
             b.quad({Vec2(-10, -10), Vec2(300, -11), Vec2(300, 300), Vec2(-10, 301)}, {}, c, 0);
         }, {all}},
        {"rounded corners", [](gl::QuadBatch& b, GLuint, Color c) { b.roundedRect({0, 0}, {kDrawableWidth, 150}, 8, c); },
         // The body less its one-pixel soft band; the thin strips beside it are too small to count.
         {{0, 0, kDrawableWidth, 1}, {0, 1, 8, 149}, {kDrawableWidth - 8, 1, kDrawableWidth, 149},
          {0, 149, kDrawableWidth, kDrawableHeight}}},
        {"more parts than asked for", [](gl::QuadBatch& b, GLuint, Color c) {
             for (int i = 0; i < 5; ++i) b.rect({10.0f + 45 * i, 100}, {40.0f + 45 * i, 200}, c);
         }, {all}},
    };
    for (const Case& k : cases) {
        batch->begin(kDrawableWidth, kDrawableHeight);
        k.record(*batch, picture, blue);
        EXPECT_EQ(batch->uncovered(all, 5), k.showing) << k.what;
    }
    batch->begin(kDrawableWidth, kDrawableHeight);
    EXPECT_EQ(batch->uncovered(all, 5), std::vector<Pixels>{all}) << "a new frame forgets the last one's rectangles";
    // Only the part asked about counts.
    batch->rect({0, 0}, {kDrawableWidth, 100}, blue);
    EXPECT_EQ(batch->uncovered({50, 50, 150, 150}, 5), (std::vector<Pixels>{{50, 100, 150, 150}}));
    batch->draw();
}

// What lies wholly under a later opaque rectangle is never drawn; what lies partly under it, or
// over it, or is the rectangle itself, is.
TEST_F(QuadBatchDrawing, QuadsWhollyUnderALaterOpaqueRectangleAreNotDrawn) {
    const Color ground{0.2f, 0.2f, 0.2f, 1}, backdrop{0.9f, 0.9f, 0.8f, 1}, panel{0, 0, 1, 1}, veil{1, 1, 1, 0.5f};
    glClearColor(ground.r, ground.g, ground.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    gl::counting::on = true;
    const auto drawsOf = [&](auto record) {
        gl::counting::now = {};
        batch->begin(kDrawableWidth, kDrawableHeight);
        record();
        batch->draw();
        return gl::counting::now.draws;
    };
    const long long alone = drawsOf([&] { batch->rect({0, 0}, {kDrawableWidth, kDrawableHeight}, panel); });
    const long long under = drawsOf([&] {
        batch->rect({10, 10}, {100, 100}, backdrop);            // wholly under the panel: left out
        batch->rect({50.5f, 50}, {80, 90}, {1, 0, 0, 0.5f});    // likewise, see-through
        batch->rect({0, 0}, {kDrawableWidth, kDrawableHeight}, panel);
    });
    EXPECT_EQ(under, alone);
    // Partly outside, and over the panel: both drawn.
    const long long kept = drawsOf([&] {
        batch->rect({10, 0}, {100, 100}, backdrop);
        batch->rect({0, 10}, {kDrawableWidth, kDrawableHeight}, panel);
        batch->rect({20, 20}, {60, 60}, veil);
    });
    gl::counting::on = false;
    EXPECT_EQ(kept, alone + 2);
    std::vector<uint8_t> px = colours();
    auto pixel = [&](int x, int y) {
        const uint8_t* c = &px[(std::size_t(y) * kDrawableWidth + std::size_t(x)) * 4];
        return Color{c[0] / 255.0f, c[1] / 255.0f, c[2] / 255.0f, 1};
    };
    EXPECT_TRUE(near(pixel(50, 5), backdrop)) << "the part below the panel shows";
    EXPECT_TRUE(near(pixel(40, 40), {0.5f, 0.5f, 1, 1}, 0.02f)) << "the veil over the panel";
    EXPECT_TRUE(near(pixel(150, 150), panel));
}

TEST_F(QuadBatchDrawing, OutlinedTextComposesAsTheOutlineDrawnFirstAndTheTextOverIt) {
    // Four texels of (text, outline) coverage, each drawn over a 20 x 20 pixel square.
    const uint8_t texels[] = {255, 255, 0, 255, 128, 200, 0, 0};
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RG8, 4, 1, 0, GL_RG, GL_UNSIGNED_BYTE, texels);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    struct Case {
        Color text, outline;
    };
    const Case cases[] = {
        {{1, 1, 1, 1}, {0, 0, 0, 1}},          // the usual: white over black
        {{1, 0.2f, 0.1f, 0.5f}, {0.1f, 0.3f, 1, 0.8f}},  // both see-through
        {{0.9f, 0.9f, 0.2f, 0.7f}, {0, 0, 0, 0}},  // no outline colour: the text alone
    };
    const Color ground{0.4f, 0.5f, 0.6f, 1};
    for (const Case& k : cases) {
        glClearColor(ground.r, ground.g, ground.b, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        batch->begin(kDrawableWidth, kDrawableHeight);
        batch->outlinedText({40, 40}, {120, 60}, {0, 0}, {1, 1}, texture, k.text, k.outline);
        batch->draw();
        const std::vector<uint8_t> px = colours();
        for (int i = 0; i < 4; ++i) {
            // The two passes it replaces: the outline blended over the ground, then the text.
            const float textCover = texels[2 * i] / 255.0f, ringCover = texels[2 * i + 1] / 255.0f;
            const float ra = k.outline.a * ringCover, ta = k.text.a * textCover;
            auto expected = [&](float text, float ring, float under) {
                return 255.0f * (text * ta + (ring * ra + under * (1 - ra)) * (1 - ta));
            };
            const uint8_t* p = &px[(std::size_t(50) * kDrawableWidth + std::size_t(50 + 20 * i)) * 4];
            SCOPED_TRACE(::testing::Message() << "texel " << i << " text alpha " << k.text.a);
            EXPECT_NEAR(p[0], expected(k.text.r, k.outline.r, ground.r), 1.5f);
            EXPECT_NEAR(p[1], expected(k.text.g, k.outline.g, ground.g), 1.5f);
            EXPECT_NEAR(p[2], expected(k.text.b, k.outline.b, ground.b), 1.5f);
        }
    }
    glDeleteTextures(1, &texture);
}

}  // namespace
}  // namespace vt::testing
