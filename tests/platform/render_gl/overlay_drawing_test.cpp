// Service overlays drawn where their model puts them.
#include "gl_fixture.h"

#include "platform/services/platform_services.h"
#include "platform/ui/canvas.h"

namespace vt::testing {
namespace {

class OverlayDrawing : public GlFixture {
protected:
    PlatformServices& services() { return engine->module<PlatformServices>(); }
    Vec2 drawable(Vec2 canvas) {
        return CanvasFit::forScreen({float(kGameWidth), float(kGameHeight)}).canvasToScreen(canvas) + Vec2(kGameX, 0);
    }
    Color atCanvas(const Image& img, Vec2 canvas) {
        const Vec2 p = drawable(canvas);
        return at(img, int(p.x), int(p.y));
    }
};

TEST_F(OverlayDrawing, AlertDialogCardAndButtonOverADimmedGame) {
    services().alertDialogs().show("Signed out", "Sign in to see the leaderboard.", "OK", nullptr);
    const Image img = frame();
    save(img, "overlay_alert");
    ASSERT_EQ(services().overlays().size(), 1u);
    const OverlayRect b = services().overlays().front().closeControl;
    const Color button = atCanvas(img, {b.x + 12, b.y + b.height * 0.3f});
    EXPECT_GT(button.b, 0.7f);
    EXPECT_LT(button.r, 0.4f) << "the button is blue where a tap closes it";
    const Color card = atCanvas(img, {80, b.y + b.height + 150});
    EXPECT_GT(card.r, 0.9f) << "a white card around it";
    EXPECT_TRUE(near(atCanvas(img, {20, 1100}), {0, 0, 0, 1})) << "black game under the dim backdrop stays black";
    EXPECT_TRUE(near(at(img, 2, 100), {0, 0, 0, 1}, 0)) << "bars untouched";
}

TEST_F(OverlayDrawing, FullScreenAdvertCoversTheGameWithItsCloseControl) {
    auto advert = services().advertNetwork().createRewarded(services().settings().rewardedUnitId);
    advert->load({});
    for (int i = 0; i < 600 && !advert->isLoaded(); ++i) engine->step(1.0f / 60);
    ASSERT_TRUE(advert->isLoaded());
    advert->show();
    const Image img = frame();
    save(img, "overlay_rewarded");
    ASSERT_FALSE(services().overlays().empty());
    const ServiceOverlay& o = services().overlays().back();
    EXPECT_GT(o.countdown(), 0);
    const Color closeRing = atCanvas(img, {o.closeControl.x + o.closeControl.width / 2, o.closeControl.y + 14});
    const Color corner = atCanvas(img, {4, 1132});
    EXPECT_FALSE(near(closeRing, corner, 0.02f)) << "the close control shows against the backdrop";
    EXPECT_FALSE(near(atCanvas(img, {320, 600}), {0, 0, 0, 1}, 0.05f)) << "the advert's card covers the middle";
}

TEST_F(OverlayDrawing, LeaderboardAndReviewShowTheirButtonAtTheCloseControl) {
    GameServices& games = services().gameServices();
    games.signIn(nullptr);
    engine->step(1.0f / 60);
    for (int64_t score : {5400, 1200, 880, 310}) games.reportScore("Leaderboard", score, nullptr);
    engine->step(1.0f / 60);
    games.showLeaderboard("Leaderboard", LeaderboardTimeScope::AllTime, nullptr);
    Image img = frame();
    save(img, "overlay_leaderboard");
    ASSERT_EQ(services().overlays().size(), 1u);
    ASSERT_EQ(services().overlays().back().entries.size(), 4u);
    OverlayRect b = services().overlays().back().closeControl;
    EXPECT_GT(atCanvas(img, {b.x + 12, b.y + b.height * 0.3f}).b, 0.7f);
    services().closeOverlay();

    ReviewInfo info;
    services().reviewService().requestReviewFlow([&](const ReviewRequestResult& r) { info = r.info; });
    engine->step(1.0f / 60);
    services().reviewService().launchReviewFlow(info, nullptr);
    img = frame();
    save(img, "overlay_review");
    ASSERT_EQ(services().overlays().size(), 1u);
    b = services().overlays().back().closeControl;
    EXPECT_GT(atCanvas(img, {b.x + 12, b.y + b.height * 0.3f}).b, 0.7f);
    int gold = 0;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x)
            if (Color c = at(img, x, y); c.r > 0.8f && c.g > 0.55f && c.b < 0.3f) ++gold;
    EXPECT_GT(gold, 30) << "the rating stars";
}

}  // namespace
}  // namespace vt::testing
