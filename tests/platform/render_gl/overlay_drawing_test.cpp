// Service overlays drawn where their model puts them.
#include "gl_fixture.h"

#include <cstdlib>
#include <filesystem>

#include "platform/services/platform_services.h"
#include "platform/ui/canvas.h"

namespace vt::testing {
namespace {

// Opens service overlays (an alert, adverts, a leaderboard, a review, a share result) and checks
// that they are drawn where the service's own model says they are. Most tests drive a service
// until an overlay is open, capture a frame, take rectangles from overlays() and sample colours
// inside them. Some answers are waited for with engine steps before the test relies on them.
// atCanvas() maps canvas positions for the fixture's own game area of 160 by 284 only; the last
// test narrows the area and reads drawable pixels directly.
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
    // 12 canvas units are 3 pixels, so the sample lies just inside the button's left end, and a
    // button drawn more than a few pixels to the right of its close control would miss it.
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
    // Loading finishes during engine steps, so up to 600 of them, ten seconds of engine time, are
    // run before giving up.
    for (int i = 0; i < 600 && !advert->isLoaded(); ++i) engine->step(1.0f / 60);
    ASSERT_TRUE(advert->isLoaded());
    advert->show();
    const Image img = frame();
    save(img, "overlay_rewarded");
    ASSERT_FALSE(services().overlays().empty());
    const ServiceOverlay& o = services().overlays().back();
    EXPECT_GT(o.countdown(), 0);
    // The backdrop's colour is not assumed: the control's ring, sampled 14 units above its bottom
    // edge, is only compared with the top left of the game area.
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
    // The callback has to have filled info before it is handed to the launch, hence the step
    // between the two.
    engine->step(1.0f / 60);
    services().reviewService().launchReviewFlow(info, nullptr);
    img = frame();
    save(img, "overlay_review");
    ASSERT_EQ(services().overlays().size(), 1u);
    b = services().overlays().back().closeControl;
    EXPECT_GT(atCanvas(img, {b.x + 12, b.y + b.height * 0.3f}).b, 0.7f);
    // Gold is strong in red and green and weak in blue, which neither a white card nor a blue
    // button can match.
    int gold = 0;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x)
            if (Color c = at(img, x, y); c.r > 0.8f && c.g > 0.55f && c.b < 0.3f) ++gold;
    EXPECT_GT(gold, 30) << "the rating stars";
}

TEST_F(OverlayDrawing, AShareResultShowsTheCardWithThePictureInItsFrame) {
    // A screenshot red above, green below: both halves must show, the right way up.
    RgbaImage shot{200, 300, std::vector<uint8_t>(200 * 300 * 4, 255)};
    for (std::size_t i = 0; i < shot.pixels.size(); i += 4) {
        // Half of the bytes is 150 of the 300 rows, so the colour changes exactly between two
        // rows. The fourth byte of each pixel is left at 255, which keeps the picture opaque.
        const bool upper = i < shot.pixels.size() / 2;
        shot.pixels[i] = upper ? 230 : 20;
        shot.pixels[i + 1] = upper ? 20 : 200;
        shot.pixels[i + 2] = 20;
    }
    const char* base = std::getenv("VT_TEST_DATA");
    services().shareSheet().setDirectory(std::filesystem::path(base ? base : "/tmp") / "overlay-share");
    services().shareSheet().show({"I scored 120 points!", {}, shot, {}}, nullptr);
    const Image img = frame();
    save(img, "overlay_share");
    ASSERT_EQ(services().overlays().size(), 1u);
    const ServiceOverlay& o = services().overlays().back();
    ASSERT_EQ(o.kind, OverlayKind::ShareResult);
    // The rectangles are copied because o refers into the overlay list, and f is used again after
    // closeOverlay().
    const OverlayRect f = o.pictureFrame, c = o.card, b = o.closeControl;

    // Canvas y grows upwards while the picture's rows run from the top, so the red rows belong at
    // three quarters of the frame's height; a picture drawn upside down would swap the two
    // colours. Red 230 of 255 is 0.9 and green 200 is 0.78.
    const Color upper = atCanvas(img, {f.x + f.width / 2, f.y + f.height * 0.75f});
    const Color lower = atCanvas(img, {f.x + f.width / 2, f.y + f.height * 0.25f});
    EXPECT_TRUE(near(upper, {0.9f, 0.08f, 0.08f, 1}, 0.08f)) << upper.r << " " << upper.g << " " << upper.b;
    EXPECT_TRUE(near(lower, {0.08f, 0.78f, 0.08f, 1}, 0.08f)) << lower.r << " " << lower.g << " " << lower.b;
    // Both points are 4 pixels inside the card's sides, where a picture stretched past its frame
    // would show.
    for (Vec2 p : {Vec2(c.x + 16, f.y + f.height / 2), Vec2(c.x + c.width - 16, f.y + 20)}) {
        const Color card = atCanvas(img, p);
        EXPECT_GT(card.r, 0.9f) << "white card beside the picture at " << p.x << ", " << p.y;
        EXPECT_GT(card.b, 0.9f);
    }
    const Color button = atCanvas(img, {b.x + 12, b.y + b.height * 0.3f});
    EXPECT_GT(button.b, 0.7f);
    EXPECT_LT(button.r, 0.4f) << "the OK button where a tap closes it";
    EXPECT_TRUE(near(atCanvas(img, {20, c.y + c.height + 40}), {0, 0, 0, 1})) << "dim game above the card";

    services().closeOverlay();
    const Image after = frame();
    EXPECT_TRUE(near(atCanvas(after, {f.x + f.width / 2, f.y + f.height * 0.75f}), {0, 0, 0, 1})) << "gone after OK";
}

TEST_F(OverlayDrawing, BannersAndFullScreenAdvertsReachTheEdgesOfAScreenTallerThanTheCanvas) {
    // 150 x 284 is taller than the canvas's shape, which leaves it a margin above and below.
    constexpr int x0 = 45, width = 150;
    // The drawer's target and the interface's screen size are set separately and must agree. The
    // bars are now 45 pixels each: 45 + 150 + 45 is 240.
    renderer->setTarget(kDrawableWidth, kDrawableHeight, x0, 0, width, kGameHeight);
    engine->module<RenderWorld>().setScreenSize(width, kGameHeight);
    auto load = [&](Advert& a) {
        a.load({});
        for (int i = 0; i < 600 && !a.isLoaded(); ++i) engine->step(1.0f / 60);
        ASSERT_TRUE(a.isLoaded());
    };
    // Rows of the game area that must be covered: the bottom one, the top one, or both.
    auto covered = [&](const Image& img, std::initializer_list<int> rows) {
        for (int y : rows)
            for (int x = x0; x < x0 + width; ++x)
                ASSERT_FALSE(near(at(img, x, y), {0, 0, 0, 1}, 0.02f)) << "the game shows through at " << x << "," << y;
    };
    AdvertNetwork& network = services().advertNetwork();
    const std::string unit = services().settings().bannerUnitId;
    for (BannerPosition position : {BannerPosition::Bottom, BannerPosition::Top}) {
        auto banner = network.createBannerView(unit, BannerSize::Standard, position);
        load(*banner);
        const Image img = frame();
        covered(img, {position == BannerPosition::Bottom ? 0 : kGameHeight - 1});
        EXPECT_TRUE(near(at(img, x0 + width / 2, kGameHeight / 2), {0, 0, 0, 1})) << "the middle is the game's";
        // The banner must go before the next one loads; left in place, the top one would also
        // cover the top row in the full-screen advert's check.
        banner->destroy();
    }
    auto advert = network.createInterstitial(services().settings().interstitialUnitId);
    load(*advert);
    advert->show();
    covered(frame(), {0, kGameHeight - 1});
}

}  // namespace
}  // namespace vt::testing
