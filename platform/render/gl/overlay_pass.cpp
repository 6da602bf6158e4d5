/*
 * Paints the platform service overlays (adverts, dialogs, the share result and the leaderboard) as
 * boxes, lines and text added to a 2D batch. Panels are laid out in the units of a fixed canvas
 * whose y grows upward, and the small helpers convert those units to pixels. draw() sets the fit
 * and game area that the helpers read, so it must run before a panel method is used. Later shapes
 * cover earlier ones, which makes the order of calls within a panel part of its look.
 */
#include "platform/render/gl/overlay_pass.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "platform/render/gl/ui_pass.h"
#include "platform/services/platform_services.h"

namespace vt::gl {
namespace {

// The canvas size. Positions, sizes and radii in the panels are in these units and not in pixels.
constexpr float W = kServiceCanvasWidth, H = kServiceCanvasHeight;

struct AdLook {
    Color top, bottom, accent;
    const char* headline;
    const char* tagline;
};
// Made-up advertisers: enough variety that successive adverts look different.
constexpr std::array<AdLook, 4> kLooks{{
    {{0.98f, 0.45f, 0.25f, 1}, {0.85f, 0.2f, 0.35f, 1}, {1, 0.85f, 0.3f, 1}, "Tower Chef", "Stack, cook, serve! Free to play"},
    {{0.25f, 0.6f, 0.98f, 1}, {0.35f, 0.25f, 0.85f, 1}, {0.4f, 1, 0.8f, 1}, "Star Drift", "Race across the galaxy tonight"},
    {{0.3f, 0.85f, 0.45f, 1}, {0.1f, 0.55f, 0.45f, 1}, {1, 0.95f, 0.4f, 1}, "Puzzle Islands", "1000 levels of relaxing fun"},
    {{0.75f, 0.35f, 0.95f, 1}, {0.4f, 0.15f, 0.6f, 1}, {1, 0.6f, 0.85f, 1}, "Gem Garden", "Match gems, grow your garden"},
}};
// The same id gives the same look each time, and neighbouring ids give different ones: 5 picks
// entry 1, and 6 picks entry 2. The absolute value keeps a negative id from becoming a huge index:
// -6 also picks entry 2.
const AdLook& lookFor(int id) { return kLooks[std::size_t(std::abs(id)) % kLooks.size()]; }

constexpr Color kInstall{0.18f, 0.75f, 0.35f, 1};
constexpr Color kDialogButton{0.16f, 0.5f, 0.95f, 1};

}  // namespace

// The radius is in canvas units like the rectangle, so it scales with the fit: 40 at a scale of
// 0.5 becomes 20 pixels. A radius of half the side turns a square into a disc, which several
// callers rely on.
void OverlayPass::box(OverlayRect r, Color c, float radius) {
    const Vec2 canvasMin{r.x, r.y}, canvasMax{r.x + r.width, r.y + r.height};
    Vec2 min = at(canvasMin), max = at(canvasMax);
    reachGameEdges(canvasMin, canvasMax, {W, H}, game_, min, max);
    batch_.roundedRect(min, max, radius * fit_.scale, c);
}

void OverlayPass::text(std::string_view s, float size, OverlayRect r, Color c, bool bold, TextAlignment a, bool shadow) {
    const Vec2 min = at({r.x, r.y}), max = at({r.x + r.width, r.y + r.height});
    // Text is requested at its final pixel size: 26 at a scale of 0.5 asks for 13. The lower bound
    // of 1 keeps a very small game area from asking for size 0.
    const int px = std::max(1, int(std::lround(size * fit_.scale)));
    const TextImage* img = text_.get({s, px, int(max.x - min.x), int(max.y - min.y), a, bold});
    // With no image for the text, nothing is drawn and the rest of the panel carries on.
    if (!img) return;
    drawText(batch_, text_, *img, min, max, a, {c, false, shadow, {0, 0, 0, 0.35f}, std::max(1.0f, 2 * fit_.scale)});
}

// Takes the upper left corner, while rectangles start at their lower left, hence the 40 subtracted
// for the badge's own height.
void OverlayPass::badge(Vec2 topLeft) {
    const OverlayRect r{topLeft.x, topLeft.y - 40, 64, 40};
    box(r, {1, 0.8f, 0.1f, 1}, 10);
    text("Ad", 26, r, {0.2f, 0.15f, 0.05f, 1});
}

// Draws a disc holding either the remaining seconds or, once the countdown is 0, a cross. The disc
// is 80% of the control's shorter side and centred, so it stays round in an oblong control.
void OverlayPass::closeCross(OverlayRect r, int countdown) {
    const float d = std::min(r.width, r.height) * 0.8f;
    const Vec2 c{r.x + r.width / 2, r.y + r.height / 2};
    box({c.x - d / 2, c.y - d / 2, d, d}, {0, 0, 0, 0.55f}, d / 2);
    if (countdown > 0) {
        char digits[16];
        std::snprintf(digits, sizeof digits, "%d", countdown);
        text(digits, d * 0.5f, {c.x - d / 2, c.y - d / 2, d, d}, {1, 1, 1, 1});
        return;
    }
    // Each arm reaches 20% of the disc's width from the centre along both axes: for a control 100
    // units wide the disc is 80, and the strokes run from -16 to 16.
    const float k = d * 0.2f;
    batch_.line(at(c + Vec2(-k, -k)), at(c + Vec2(k, k)), 5 * fit_.scale, {1, 1, 1, 1});
    batch_.line(at(c + Vec2(-k, k)), at(c + Vec2(k, -k)), 5 * fit_.scale, {1, 1, 1, 1});
}

// Built from the back forwards: a darker copy 5 units lower, the face that hides all but its
// bottom edge, a faint highlight over the upper part, then the caption. Drawing the face earlier
// would let the dark copy cover it.
void OverlayPass::button(OverlayRect r, std::string_view caption, Color c) {
    box({r.x, r.y - 5, r.width, r.height}, {c.r * 0.6f, c.g * 0.6f, c.b * 0.6f, 1}, r.height * 0.35f);  // its edge
    box(r, c, r.height * 0.35f);
    box({r.x + 8, r.y + r.height * 0.55f, r.width - 16, r.height * 0.38f}, {1, 1, 1, 0.18f}, r.height * 0.18f);
    text(caption, r.height * 0.42f, {r.x + 8, r.y, r.width - 16, r.height}, {1, 1, 1, 1}, true, TextAlignment::Centre, true);
}

void OverlayPass::draw(PlatformServices& services, const PixelArea& game) {
    // The fit is worked out from the game area's size alone, so the area's own corner is added
    // afterwards to place the canvas inside the letterboxed drawable. Both are set again on each
    // call, so a resized window needs no other notice.
    fit_ = CanvasFit::forScreen({float(game.width), float(game.height)}, {W, H});
    fit_.offset += game.min();
    game_ = game;
    // The banner goes first so that overlays lie over it; overlays then stack in the order of
    // their list.
    if (auto b = services.advertNetwork().bannerOnScreen()) banner(*b);
    for (const ServiceOverlay& o : services.overlays()) {
        // There is no default case, so an overlay kind not listed here draws nothing. A new kind
        // needs its own case.
        switch (o.kind) {
            case OverlayKind::InterstitialAdvert:
            case OverlayKind::RewardedAdvert:
            case OverlayKind::VideoAdvert:
            case OverlayKind::RewardedVideoAdvert: fullScreenAdvert(o); break;
            case OverlayKind::Leaderboard: leaderboard(o); break;
            case OverlayKind::AlertDialog:
            case OverlayKind::ReviewPrompt: dialog(o); break;
            case OverlayKind::ShareResult: shareResult(o); break;
        }
    }
}

void OverlayPass::banner(const BannerView& b) {
    const OverlayRect f = b.frame();
    // Hashing the unit id gives one banner the same look from frame to frame. The remainder, 0 to
    // 96, fits an int without changing sign; a remainder of 50 then picks look 2.
    const AdLook& look = lookFor(int(std::hash<std::string>{}(b.unitId()) % 97));
    if (b.size() == BannerSize::Standard) {
        // Two halves side by side rather than one over the other: no pixel is drawn twice, and
        // both lie over nothing, so the world never draws beneath them. The top half's tint is
        // mixed here rather than blended over the bottom colour on screen.
        box({f.x, f.y, f.width, f.height / 2}, look.bottom, 0);
        const Color& t = look.top;
        const Color& u = look.bottom;
        // Mixes 80% of the way from the bottom colour to the top one: for the first look, green
        // goes from 0.2 towards 0.45 and ends at 0.4. The alpha of 1 keeps this half opaque.
        box({f.x, f.y + f.height / 2, f.width, f.height / 2},
            {lerpClamped(u.r, t.r, 0.8f), lerpClamped(u.g, t.g, 0.8f), lerpClamped(u.b, t.b, 0.8f), 1}, 0);
        box({f.x + 14, f.y + 14, f.height - 28, f.height - 28}, look.accent, 16);  // the app's icon
        // Text starts one banner height in from the left, past the square icon. With a fixed width
        // of 330 and the button starting 170 from the right end, the two stay apart when the
        // banner is at least 500 units wider than it is high.
        text(look.headline, 32, {f.x + f.height, f.y + f.height * 0.45f, 330, f.height * 0.5f}, {1, 1, 1, 1}, true,
             TextAlignment::Left, true);
        text(look.tagline, 20, {f.x + f.height, f.y + 8, 330, f.height * 0.4f}, {1, 1, 1, 0.9f}, false, TextAlignment::Left);
        button({f.x + f.width - 170, f.y + 22, 150, f.height - 44}, "INSTALL", kInstall);
        badge({f.x + 6, f.y + f.height - 4});
        return;
    }
    // Other sizes are stacked instead: the bottom colour fills the whole frame and the top colour
    // covers the upper 55%. Text and button sit at fixed heights above the lower edge while the
    // icon rises with the frame, so the icon clears the headline from a height of 400 up (0.55 x
    // 400 = 220, the headline's upper edge).
    box(f, look.bottom, 24);
    box({f.x, f.y + f.height * 0.45f, f.width, f.height * 0.55f}, look.top, 24);
    box({f.x + f.width / 2 - 70, f.y + f.height * 0.55f, 140, 140}, look.accent, 36);
    text(look.headline, 44, {f.x + 20, f.y + 150, f.width - 40, 70}, {1, 1, 1, 1}, true, TextAlignment::Centre, true);
    text(look.tagline, 24, {f.x + 20, f.y + 110, f.width - 40, 40}, {1, 1, 1, 0.9f}, false);
    button({f.x + f.width / 2 - 130, f.y + 24, 260, 72}, "INSTALL", kInstall);
    badge({f.x + 12, f.y + f.height - 12});
}

// Serves plain and rewarded adverts alike; only rewarded ones get the progress bar, the reward
// line and a countdown in place of the cross.
void OverlayPass::fullScreenAdvert(const ServiceOverlay& o) {
    const AdLook& look = lookFor(o.id);
    const bool rewarded = o.kind == OverlayKind::RewardedAdvert || o.kind == OverlayKind::RewardedVideoAdvert;
    // This backdrop is opaque, so the game does not show around the card, unlike the dimming used
    // behind dialogs.
    box({0, 0, W, H}, {0.04f, 0.05f, 0.09f, 1}, 0);
    text(o.title.empty() ? "Advertisement" : o.title, 26, {24, H - 90, 400, 70}, {1, 1, 1, 0.6f}, false, TextAlignment::Left);
    const OverlayRect card{40, 150, W - 80, 840};
    box({card.x, card.y - 8, card.width, card.height}, {0, 0, 0, 0.4f}, 40);  // shadow
    box(card, look.bottom, 40);
    box({card.x, card.y + 360, card.width, card.height - 360}, look.top, 40);
    // The advertiser's picture: a big icon on a burst of soft circles.
    const Vec2 c{W / 2, card.y + 640};
    // Steps of 1.047 radians are close to 60 degrees, so six circles go once round the icon at a
    // distance of 130. Their radii run 40, 55, 70 and then repeat. They come before the icon,
    // which covers their inner parts.
    for (int i = 0; i < 6; ++i) {
        const float a = float(i) * 1.047f + 0.5f, r = 40 + float(i % 3) * 15;
        const Vec2 p = c + Vec2(std::cos(a), std::sin(a)) * 130.0f;
        box({p.x - r, p.y - r, 2 * r, 2 * r}, {1, 1, 1, 0.12f}, r);
    }
    box({c.x - 120, c.y - 120, 240, 240}, look.accent, 56);
    box({c.x - 120, c.y, 240, 120}, {1, 1, 1, 0.2f}, 56);
    text(look.headline, 58, {card.x + 20, card.y + 250, card.width - 40, 90}, {1, 1, 1, 1}, true, TextAlignment::Centre, true);
    text(look.tagline, 30, {card.x + 30, card.y + 190, card.width - 60, 60}, {1, 1, 1, 0.92f}, false);
    button(o.actionButton, "INSTALL", kInstall);
    badge({card.x + 20, card.y + card.height - 20});
    // Zero for adverts without a reward, which makes closeCross() show the cross from the start.
    const int left = rewarded ? o.countdown() : 0;
    if (rewarded) {
        // An advert of no length counts as fully shown, which avoids dividing by zero. The clamp
        // keeps the bar inside its track when the shown time runs past the length; 15 of 30
        // seconds fills half.
        const float share = o.lengthSeconds > 0 ? float(std::clamp(o.shownSeconds / o.lengthSeconds, 0.0, 1.0)) : 1.0f;
        const OverlayRect bar{card.x, 110, card.width, 14};
        box(bar, {1, 1, 1, 0.2f}, 7);
        // The filled part is at least as wide as it is high, so its two rounded ends of radius 7
        // still form a whole circle at the start.
        box({bar.x, bar.y, std::max(14.0f, bar.width * share), bar.height}, {1, 0.8f, 0.1f, 1}, 7);
        char line[64];
        if (left > 0) std::snprintf(line, sizeof line, "Reward in %d s", left);
        else std::snprintf(line, sizeof line, "Reward earned!");
        text(line, 28, {card.x, 40, card.width, 60}, {1, 1, 1, 0.9f});
    }
    closeCross(o.closeControl, left);
}

// The card is built around the close button: its lower edge lies 40 units under the button, while
// its top is fixed. With a button at y = 500, an alert's card runs from 460 to 760. The button
// must therefore sit well below the top, or no room is left for the message.
void OverlayPass::dialog(const ServiceOverlay& o) {
    const bool review = o.kind == OverlayKind::ReviewPrompt;
    box({0, 0, W, H}, {0, 0, 0, 0.55f}, 0);
    const float top = review ? 820 : 760;
    const OverlayRect card{50, o.closeControl.y - 40, W - 100, top - (o.closeControl.y - 40)};
    box({card.x, card.y - 8, card.width, card.height}, {0, 0, 0, 0.25f}, 32);
    box(card, {0.98f, 0.98f, 1, 1}, 32);
    text(o.title, 40, {card.x + 30, top - 100, card.width - 60, 80}, {0.1f, 0.12f, 0.2f, 1});
    const float starsBottom = o.closeControl.y + o.closeControl.height + 24;
    // In a review prompt the message starts 96 above the stars' lower edge, clearing their 88-unit
    // row by 8. Without stars it starts 30 above the button. Either way its box ends 10 units
    // under the title's.
    const float messageBottom = review ? starsBottom + 96 : o.closeControl.y + o.closeControl.height + 30;
    text(o.message, 30, {card.x + 40, messageBottom, card.width - 80, top - 110 - messageBottom}, {0.3f, 0.32f, 0.4f, 1}, false);
    // Five cells of 80 units span 400, so starting 200 left of the middle centres the row.
    if (review)
        for (int i = 0; i < 5; ++i)
            text("★", 64, {W / 2 - 200 + float(i) * 80, starsBottom, 80, 88},
                 {1, 0.75f, 0.1f, 1}, false);
    button(o.closeControl, o.buttonText, kDialogButton);
}

// Unlike dialog(), this takes the card and picture frame from the overlay itself; the text is
// still placed from the button upwards.
void OverlayPass::shareResult(const ServiceOverlay& o) {
    const OverlayRect card = o.card;
    const float top = card.y + card.height;
    box({0, 0, W, H}, {0, 0, 0, 0.55f}, 0);
    box({card.x, card.y - 8, card.width, card.height}, {0, 0, 0, 0.25f}, 32);
    box(card, {0.98f, 0.98f, 1, 1}, 32);
    text(o.title, 40, {card.x + 30, top - 90, card.width - 60, 70}, {0.1f, 0.12f, 0.2f, 1});
    // The picture is optional, and without one its border is left out too. The border is a box 6
    // units larger on each side, drawn first so that its rim shows. A picture whose pixels do not
    // match its size comes back from the cache as white.
    if (o.picture) {
        const OverlayRect f = o.pictureFrame;
        box({f.x - 6, f.y - 6, f.width + 12, f.height + 12}, {0.82f, 0.84f, 0.9f, 1}, 10);
        batch_.rect(at({f.x, f.y}), at({f.x + f.width, f.y + f.height}), {1, 1, 1, 1}, cache_.picture(o.picture));
    }
    // The file line sits 16 units above the button and is 40 high; the message starts 50 above it,
    // leaving a gap of 10.
    const float fileLine = o.closeControl.y + o.closeControl.height + 16;
    text(o.message, 28, {card.x + 30, fileLine + 50, card.width - 60, 120}, {0.3f, 0.32f, 0.4f, 1}, false);
    text(o.fileLine, 24, {card.x + 30, fileLine, card.width - 60, 40}, {0.45f, 0.47f, 0.55f, 1}, false);
    button(o.closeControl, o.buttonText, kDialogButton);
}

// The heading band and close button are drawn before the entries are looked at, so an empty board
// still shows its way out.
void OverlayPass::leaderboard(const ServiceOverlay& o) {
    box({0, 0, W, H}, {0.08f, 0.1f, 0.2f, 1}, 0);
    box({0, H - 130, W, 130}, {0.14f, 0.2f, 0.42f, 1}, 0);
    text(o.heading, 26, {24, H - 60, 400, 44}, {1, 1, 1, 0.6f}, false, TextAlignment::Left);
    text(o.title, 38, {24, H - 118, o.closeControl.x - 40, 60}, {1, 1, 1, 1}, true, TextAlignment::Left);
    button(o.closeControl, o.buttonText.empty() ? "Done" : o.buttonText, kDialogButton);
    if (o.entries.empty()) {
        text(o.emptyText, 34, {40, H / 2 - 40, W - 80, 80}, {1, 1, 1, 0.7f}, false);
        return;
    }
    constexpr Color kMedals[3] = {{1, 0.8f, 0.2f, 1}, {0.8f, 0.82f, 0.88f, 1}, {0.85f, 0.55f, 0.3f, 1}};
    // y is the lower edge of a row. Rows are 88 high at a spacing of 100, which leaves gaps of 12,
    // and the first ends 32 units below the heading band.
    float y = H - 250;
    char number[32];
    // Rows that would start at 20 or lower are dropped, as there is no scrolling here. A canvas
    // 1000 units high would show rows at 750 down to 50, eight in all.
    for (std::size_t i = 0; i < o.entries.size() && y > 20; ++i, y -= 100) {
        const LeaderboardEntry& e = o.entries[i];
        box({24, y, W - 48, 88}, i % 2 ? Color{1, 1, 1, 0.06f} : Color{1, 1, 1, 0.11f}, 18);
        // The medal follows the entry's rank and not its row, so two entries sharing rank 1 both
        // get the first colour. The range test also guards the three-entry table against ranks
        // such as 0 or 4.
        const Color medal = e.rank >= 1 && e.rank <= 3 ? kMedals[e.rank - 1] : Color{0.3f, 0.4f, 0.65f, 1};
        box({40, y + 14, 60, 60}, medal, 30);
        std::snprintf(number, sizeof number, "%d", e.rank);
        text(number, 28, {40, y + 14, 60, 60}, {0.1f, 0.1f, 0.15f, 1});
        text(e.player, 32, {120, y + 36, 300, 46}, {1, 1, 1, 1}, true, TextAlignment::Left);
        text(e.date, 20, {120, y + 6, 300, 30}, {1, 1, 1, 0.55f}, false, TextAlignment::Left);
        // The cast matches the %lld format whatever integer type the score has. A 64-bit value
        // needs at most 20 characters and a terminator, so the 32-byte buffer holds it whole.
        std::snprintf(number, sizeof number, "%lld", static_cast<long long>(e.score));
        text(number, 36, {400, y + 14, W - 448, 60}, {1, 0.85f, 0.3f, 1}, true, TextAlignment::Right);
    }
}

}  // namespace vt::gl
