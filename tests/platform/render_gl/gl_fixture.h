#pragma once
// A hidden window with a 3.3 core context on SDL's offscreen driver (no display needed), an
// engine whose drawer is the GL one, and helpers to read the captured picture.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/engine.h"
#include "platform/render/gl/gl_renderer.h"
#include "platform/render/render_world.h"

namespace vt::testing {

// The drawable: a portrait game area of 160 x 284 with 40-pixel bars left and right.
inline constexpr int kDrawableWidth = 240, kDrawableHeight = 284;
inline constexpr int kGameX = 40, kGameWidth = 160, kGameHeight = 284;

class GlFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    // The suite's hidden window, with a depth buffer of this many bits (0: none).
    static void openWindow(int depthBits);
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    // Puts a drawer made with these settings in place of the current one.
    void useRenderer(GlRendererSettings settings);
    // Draws one frame and captures it.
    Image frame();
    // A drawable pixel, y counted from the bottom as the engine does.
    static Color at(const Image& img, int x, int yFromBottom) { return img.pixel(x, img.height - 1 - yFromBottom); }
    // Where a world point lands in drawable pixels (bottom-left origin).
    Vec2 project(Vec3 world);
    // Saves the picture next to the test binary's data, for a person to look at.
    void save(const Image& img, const std::string& name);

    std::unique_ptr<Engine> engine;
    GlRenderer* renderer = nullptr;
    static inline bool haveContext = false;
    static inline std::string skipReason;
};

// Colours close enough (each channel within tolerance, 0..1).
inline bool near(Color a, Color b, float tolerance = 0.03f) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

}  // namespace vt::testing
