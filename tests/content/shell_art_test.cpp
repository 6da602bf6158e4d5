// The painter behind the shell's pictures: a filled triangle covers its inside, either winding,
// with smoothed edges and nothing outside; and the items panel's vehicle pictures wear the
// colours of the bikes that are ridden.
#include <gtest/gtest.h>

#include <cmath>

#include "content/ride_values.h"
#include "content/shell_art.h"
#include "content/shell_sprites.h"
#include "platform/ui/sprite_atlas.h"

namespace velotrax::testing {
namespace {

TEST(PixelPainterTest, ATriangleFillsItsInsideAndNothingOutsideInEitherWinding) {
    const vt::Vec2 a{4, 4}, b{4, 36}, c{36, 20};
    for (const bool reversed : {false, true}) {
        SCOPED_TRACE(reversed);
        content::PixelPainter p(40, 40);
        if (reversed)
            p.triangle(a, c, b, {1, 1, 1, 1});
        else
            p.triangle(a, b, c, {1, 1, 1, 1});
        const vt::Image img = p.take();
        EXPECT_GT(img.pixel(12, 20).a, 0.99f) << "inside";
        EXPECT_GT(img.pixel(30, 20).a, 0.99f) << "inside, near the tip";
        EXPECT_LT(img.pixel(30, 8).a, 0.01f) << "beside the slanted edge";
        EXPECT_LT(img.pixel(1, 20).a, 0.01f) << "left of the upright edge";
        EXPECT_LT(img.pixel(38, 20).a, 0.01f) << "past the tip";
        // Along the slanted edge the coverage ramps instead of stepping.
        int partial = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x)
                if (const float alpha = img.pixel(x, y).a; alpha > 0.1f && alpha < 0.9f) ++partial;
        EXPECT_GT(partial, 20);
    }
}

// The picture "car1".."car6" shows the ride's bike of the same place: its paint, its trim and
// its rider's clothes each cover a visible part of the picture.
TEST(ShellVehiclePictures, EachVehicleWearsTheColoursOfTheBikeThatIsRidden) {
    vt::SpriteAtlas atlas;
    content::registerShellSprites(atlas);
    const auto& bikes = content::highwayValues().bikes;
    ASSERT_EQ(bikes.size(), 6u);
    const auto covered = [](const vt::Image& img, vt::Color c) {
        int n = 0;
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x) {
                const vt::Color p = img.pixel(x, y);
                // Tight enough that a tyre (0.1, 0.1, 0.12) is not taken for a black paint.
                if (p.a > 0.99f && std::abs(p.r - c.r) < 0.015f && std::abs(p.g - c.g) < 0.015f &&
                    std::abs(p.b - c.b) < 0.015f)
                    ++n;
            }
        return n;
    };
    for (std::size_t i = 0; i < bikes.size(); ++i) {
        SCOPED_TRACE(bikes[i].templateName);
        const vt::SpriteInfo* sprite = atlas.find("car" + std::to_string(i + 1));
        ASSERT_NE(sprite, nullptr);
        const auto image = sprite->image();
        ASSERT_NE(image, nullptr);
        EXPECT_GT(covered(*image, bikes[i].body), 300) << "paint";
        EXPECT_GT(covered(*image, bikes[i].trim), 100) << "trim";
        EXPECT_GT(covered(*image, bikes[i].rider), 150) << "rider";
    }
}

}  // namespace
}  // namespace velotrax::testing
