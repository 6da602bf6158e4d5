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

// With a lead, the painter stops while that many painted pictures wait to be taken; each one it
// painted is handed over once, and one painted elsewhere first is not handed over at all.
TEST(PaintAhead, AtMostTheLeadWaitsToBeTakenAndEachIsTakenOnce) {
    constexpr int kPictures = 12;
    constexpr std::size_t kLead = 2;
    SpriteAtlas atlas;
    std::vector<std::shared_ptr<const LazyPicture>> all;
    std::atomic<int> mostHeld{0}, paints{0};
    for (int i = 0; i < kPictures; ++i) {
        all.push_back(std::make_shared<const LazyPicture>([&all, &mostHeld, &paints, i] {
            int held = 0;
            for (int j = 0; j < kPictures; ++j)
                if (j != i && all[std::size_t(j)]->held()) ++held;
            mostHeld = std::max(mostHeld.load(), held);
            ++paints;
            return Image::filled(2, 2, {1, 1, 1, 1});
        }));
        atlas.add("p" + std::to_string(i), {{2, 2}, nullptr, all.back()});
    }
    all[5]->pixels();  // drawn before its turn
    all[5]->drop();
    gl::PaintAhead ahead(kLead);
    ahead.offer(picturesOf(atlas));
    std::vector<const LazyPicture*> taken;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (paints < kPictures && std::chrono::steady_clock::now() < until) {
        for (const auto& p : ahead.takePainted()) {
            taken.push_back(p.get());
            p->drop();  // as an upload does
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ahead.waitUntilDone();
    for (const auto& p : ahead.takePainted()) taken.push_back(p.get());
    EXPECT_EQ(paints, kPictures) << "each painted once";
    // Held at a paint: up to the lead waiting, and up to the lead taken and not dropped yet.
    EXPECT_LE(mostHeld, int(2 * kLead)) << "no more than twice the lead held at a paint";
    std::sort(taken.begin(), taken.end());
    EXPECT_EQ(std::adjacent_find(taken.begin(), taken.end()), taken.end()) << "none taken twice";
    EXPECT_EQ(taken.size(), std::size_t(kPictures - 1));
    EXPECT_FALSE(std::binary_search(taken.begin(), taken.end(), all[5].get()));
}

}  // namespace
}  // namespace vt::testing
