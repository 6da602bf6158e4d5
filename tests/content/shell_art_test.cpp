// The painter behind the shell's pictures: a filled triangle covers its inside, either winding,
// with smoothed edges and nothing outside.
#include <gtest/gtest.h>

#include "content/shell_art.h"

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

}  // namespace
}  // namespace velotrax::testing
