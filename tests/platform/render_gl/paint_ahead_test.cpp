// Sprite pictures painted by the drawer's own thread before the interface asks for them.
#include "platform/render/gl/paint_ahead.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "platform/ui/sprite_atlas.h"

namespace vt::testing {
namespace {

struct Counted {
    std::atomic<int> paints{0};
    std::shared_ptr<const LazyPicture> picture() {
        return std::make_shared<const LazyPicture>([this] {
            ++paints;
            return Image::filled(8, 4, {1, 0, 0, 1});
        });
    }
};

std::vector<std::shared_ptr<const LazyPicture>> picturesOf(const SpriteAtlas& atlas) {
    std::vector<std::shared_ptr<const LazyPicture>> out;
    for (const auto& [name, info] : atlas.sprites())
        if (info.picture) out.push_back(info.picture);
    return out;
}

TEST(PaintAhead, PaintsEachPictureOnceWithoutADrawAndTakesUpSpritesAddedLater) {
    Counted counted;
    SpriteAtlas atlas;
    atlas.add("a", {{8, 4}, nullptr, counted.picture()});
    atlas.add("b", {{8, 4}, nullptr, counted.picture()});
    const auto given = std::make_shared<const Image>(Image::filled(2, 2, {1, 1, 1, 1}));
    atlas.add("given", {{2, 2}, given, nullptr});
    gl::PaintAhead ahead;
    ahead.offer(picturesOf(atlas));
    ahead.waitUntilDone();
    EXPECT_TRUE(atlas.find("a")->picture->painted());
    EXPECT_TRUE(atlas.find("b")->picture->painted());
    EXPECT_EQ(counted.paints, 2);

    // Asking again paints nothing more: the pixels are the ones painted ahead.
    EXPECT_EQ(atlas.find("a")->image()->width, 8);
    ahead.offer(picturesOf(atlas));
    atlas.add("c", {{8, 4}, nullptr, counted.picture()});
    ahead.offer(picturesOf(atlas));
    ahead.waitUntilDone();
    EXPECT_TRUE(atlas.find("c")->picture->painted());
    EXPECT_EQ(counted.paints, 3);
}

// Going while pictures are still queued neither hangs nor loses them.
TEST(PaintAhead, GoesWithPicturesStillQueued) {
    Counted counted;
    SpriteAtlas atlas;
    for (int i = 0; i < 200; ++i) atlas.add("p" + std::to_string(i), {{8, 4}, nullptr, counted.picture()});
    {
        gl::PaintAhead ahead;
        ahead.offer(picturesOf(atlas));
    }
    // A picture it dropped is still painted when it is first drawn.
    EXPECT_NE(atlas.find("p199")->image(), nullptr);
}

}  // namespace
}  // namespace vt::testing
