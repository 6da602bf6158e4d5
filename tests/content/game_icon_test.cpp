// The game's icon: one picture at every size the desktop asks for.
#include <gtest/gtest.h>

#include "content/game_icon.h"

namespace velotrax::content {
namespace {

TEST(GameIcon, ASquareOfTheSizeAskedOpaqueInsideAndClearAtTheCorners) {
    for (const int size : {16, 48, 256}) {
        const vt::Image icon = paintGameIcon(size);
        ASSERT_EQ(icon.width, size);
        ASSERT_EQ(icon.height, size);
        EXPECT_EQ(icon.pixel(0, 0).a, 0.0f) << size;
        EXPECT_EQ(icon.pixel(size - 1, size - 1).a, 0.0f) << size;
        EXPECT_EQ(icon.pixel(size / 2, size / 2).a, 1.0f) << size;
        // The coin's gold sits in the middle, the road's grey near the bottom.
        const vt::Color coin = icon.pixel(size / 2 + size / 8, size * 2 / 5);
        EXPECT_GT(coin.r, 0.7f) << size;
        EXPECT_LT(coin.b, 0.4f) << size;
        const vt::Color road = icon.pixel(size / 2 - size / 6, size * 9 / 10);
        EXPECT_NEAR(road.r, road.b, 0.1f) << size;
    }
    EXPECT_EQ(paintGameIcon(0).width, 16);
    EXPECT_EQ(paintGameIcon(100000).width, 1024);
}

}  // namespace
}  // namespace velotrax::content
